// The data manager's start-up: content, progress and houses loaded, grown, repaired and saved,
// the ready callback, the guarded saves and the save on pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <chrono>
#include <thread>

#include "async/MainThreadQueue.h"
#include "engine/ComponentRegistry.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSystem.h"
#include "engine/document/Documents.h"
#include "foundation/AudioManager.h"
#include "foundation/Crypto.h"
#include "foundation/FoundationComponents.h"
#include "foundation/SerializationHelper.h"
#include "story/content/MyConstants.h"
#include "story/data/DataManagerNEW.h"
#include "story/data/GameProggressSaveData.h"
#include "story/data/HousesSaveData.h"
#include "tests/support/game/StoryTest.h"

namespace game {
namespace {

namespace bj = boost::json;

// Plays launches of the game over one lasting set of files and compares the containers in memory
// with what is on disk. Launch adds a data manager and runs it until ready; NextLaunch ends the
// engine and resets the static state but keeps the files, so saves edited between the two are what
// the next start reads. Asking for a save just marks it, and the write follows at the end of the
// frame or on quitting, so tests call Settle before they look at a file. The cases run from a
// first start through damaged saves to extreme values and the authored content.
constexpr const char* kHouses = "HousesSaveData.dat";
constexpr const char* kProgress = "GameProgressSaveData.dat";

// House and HouseStories look at the container in memory, SaveJson at the file. Keeping the two
// apart lets a test tell a house that was repaired from one that was also saved.
class DataManagerStartUpTest : public storytest::StoryTest {
 protected:
  // Starts a data manager and runs it to ready.
  DataManagerNEW& Launch() {
    DataManagerNEW& manager = AddDataManager();
    EXPECT_TRUE(RunUntilReady());
    return manager;
  }
  // The process ends; the files stay for the next launch.
  void NextLaunch() {
    EndEngine();
    // Stands for the static state lost with the process. Without it the next manager would find
    // the data already initialised and load nothing.
    DataManagerNEW::ResetProcessState();
  }
  bj::value SaveJson(const char* name) const { return bj::parse(SaveFileJson(name)); }
  void WriteSaveJson(const char* name, const bj::value& json) {
    WriteSaveFile(name, bj::serialize(json));
  }
  static std::vector<int> HouseStories() {
    std::vector<int> stories;
    for (const HouseData& house : HousesSaveData::DataContainer().Houses()) {
      stories.push_back(house.storyID);
    }
    return stories;
  }
  static HouseData& House(int k) { return HousesSaveData::DataContainer().Houses().at(k); }
  // The fixture's stories without story `id`.
  std::string StoriesWithout(int id) {
    // Parsed again from the fixture at each call, so edits made by one test do not reach another.
    // An id that no story has, such as -100, returns the full list.
    const bj::array stories =
        bj::parse(storytest::ReadSourceFile(STORY_FIXTURE_DIR "/StreamingAssets/stories_en.json"))
            .as_array();
    bj::array kept;
    for (const bj::value& story : stories) {
      if (story.at("storyID").as_int64() != id) kept.push_back(story);
    }
    return bj::serialize(kept);
  }
};

// The story of each house, with the house as the index: house 5 has story 7 and house 7 has story
// 5. Comparisons against it check the order as well.
const std::vector<int> kTableStories{10, 1, 2, 3, 4, 7, 6, 5, 8, 9};

TEST_F(DataManagerStartUpTest, AFirstStartSavesTenFreshHousesAndTenEmptyRowsBeforeReady) {
  // Added by hand rather than through Launch, because the callback has to be registered before the
  // manager becomes ready.
  DataManagerNEW& manager = AddDataManager();
  int readyCalls = 0;
  std::map<std::string, std::string> filesAtReady;
  manager.OnDataManagerIsReady.Add([&] {
    ++readyCalls;
    // Takes a copy of the files inside the callback. Looking at them afterwards could not show
    // that both saves were on disk before ready was announced.
    filesAtReady = files_.Files();
  });
  ASSERT_TRUE(RunUntilReady());
  // A few more frames give a repeated callback the chance to show up in the count.
  Frame(3);
  EXPECT_EQ(readyCalls, 1);
  EXPECT_TRUE(DataManagerNEW::InitializedDatas());
  EXPECT_TRUE(manager.Owner().SurvivesSceneChange());

  EXPECT_EQ(HouseStories(), kTableStories);
  for (int k = 0; k < 10; ++k) {
    const HouseData& house = House(k);
    EXPECT_EQ(house.houseIndex, k);
    // The house, its life, its story details and its character are filled from different sources,
    // so their ids are checked against one another.
    EXPECT_EQ(house.localStoryData.storyID, house.storyID);
    ASSERT_TRUE(house.storyDetails);
    EXPECT_EQ(house.storyDetails->storyID, house.storyID);
    ASSERT_TRUE(house.characterData);
    EXPECT_EQ(house.characterData->characterID, house.storyDetails->characterID);
  }
  EXPECT_EQ(House(8).characterData->characterName, "Jackie");
  EXPECT_NE(manager.TestGetHouseDetails(House(8)).find("CharacterName: Jackie"), std::string::npos);
  // One row for each of the ten houses, with three task flags in each.
  EXPECT_EQ(GameProggressSaveData::DataContainer().CompletedTaskAmount(),
            GameProggressSaveDataContainer::Table(10, json::Array<int>{0, 0, 0}));

  for (const char* name : {"HousesSaveData", "GameProgressSaveData"}) {
    const std::string data = std::string("data/") + name + ".dat";
    const std::string backup = std::string("data/") + name + ".bkp";
    ASSERT_TRUE(filesAtReady.contains(data)) << name;
    ASSERT_TRUE(filesAtReady.contains(backup)) << name;
    // Data file and backup hold the same text from the first save on, so either one can restore
    // the game.
    EXPECT_EQ(filesAtReady[data], filesAtReady[backup]);
  }
  EXPECT_EQ(SaveJson(kHouses).at("Houses").as_array().size(), 10u);
  EXPECT_EQ(SaveJson(kProgress).at("CompletedTaskAmount").as_array().size(), 10u);
  ASSERT_TRUE(DataManagerNEW::Choices());
  EXPECT_EQ(DataManagerNEW::Choices()->size(), 6u);
  EXPECT_EQ(DataManagerNEW::DictStoryDatas().size(), 11u);
}

TEST_F(DataManagerStartUpTest, AHouseWithAnotherStoryIsRebuiltAloneAndWrittenByTheNextSave) {
  Launch();
  NextLaunch();
  bj::value json = SaveJson(kHouses);
  bj::array& houses = json.at("Houses").as_array();
  // House 3 gets a story that is not its own, so its retry count of 2 must be lost with it. House
  // 2 keeps the right story and has to keep its changed values, which shows that the repair is
  // limited to one house.
  houses[3].as_object()["storyID"] = 5;
  houses[3].as_object()["retryCounter"] = 2;
  houses[2].as_object()["retryCounter"] = 4;
  houses[2].at("localStoryData").as_object()["remainingTurn"] = 1;
  // A file from before the owed turn lacks the member: nothing is owed.
  houses[2].as_object().erase("isTurnOwed");
  houses[4].as_object()["isTurnOwed"] = true;
  WriteSaveJson(kHouses, json);

  Launch();
  EXPECT_EQ(HouseStories(), kTableStories);
  EXPECT_EQ(House(3).retryCounter, 0);
  EXPECT_EQ(House(3).localStoryData.storyID, 3);
  EXPECT_EQ(House(2).retryCounter, 4);
  EXPECT_EQ(House(2).localStoryData.remainingTurn, 1);
  EXPECT_FALSE(House(2).isTurnOwed);
  EXPECT_TRUE(House(4).isTurnOwed);
  EXPECT_TRUE(log_.Has("House 3 has story 5 instead of story 3"));
  EXPECT_EQ(SaveJson(kHouses).at("Houses").at(3).at("storyID"), 5);  // not saved yet

  DataManagerNEW::SaveHouseData();
  Settle();
  EXPECT_EQ(SaveJson(kHouses).at("Houses").at(3).at("storyID"), 3);
  // The save that writes the repaired house also writes its neighbours, and their progress has to
  // come through unchanged.
  EXPECT_EQ(SaveJson(kHouses).at("Houses").at(2).at("retryCounter"), 4);
}

TEST_F(DataManagerStartUpTest, AFileOfFourHousesGrowsToTenAndIsSavedAtOnce) {
  Launch();
  NextLaunch();
  bj::value json = SaveJson(kHouses);
  bj::array& houses = json.at("Houses").as_array();
  houses.resize(4);
  // Different counts, 10 to 13, show that the houses keep their places and that the added ones
  // start at 0.
  for (int k = 0; k < 4; ++k) houses[k].as_object()["retryCounter"] = 10 + k;
  WriteSaveJson(kHouses, json);

  Launch();
  EXPECT_EQ(HouseStories(), kTableStories);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(House(k).retryCounter, k < 4 ? 10 + k : 0) << k;
  // No save was asked for in this launch. Growing the list writes the file by itself, unlike the
  // rebuilding of a single house, which waits for the next save.
  const bj::value saved = SaveJson(kHouses);
  EXPECT_EQ(saved.at("Houses").as_array().size(), 10u);
  EXPECT_EQ(saved.at("Houses").at(1).at("retryCounter"), 11);
}

TEST_F(DataManagerStartUpTest, SavesAreRefusedUntilTheStartUpIsDone) {
  Launch();
  House(0).retryCounter = 5;
  // Marked but not yet written: ending the engine has to write it, as the 5 read back at the end
  // of the test confirms.
  DataManagerNEW::SaveHouseData();
  NextLaunch();
  const std::string houses = DataFile(kHouses);
  const std::string progress = DataFile(kProgress);
  // Holds back the reads so that the start-up stops halfway, with containers that do not yet hold
  // the saved progress.
  files_.HoldSaveReads();
  AddDataManager();
  Frame();  // started: the progress load waits for its read
  ASSERT_FALSE(DataManagerNEW::InitializedDatas());
  // Both direct saves and the save on pause are tried at this point. If one went through, it would
  // replace the player's files with unloaded data.
  DataManagerNEW::SaveHouseData();
  DataManagerNEW::SaveGameProgressData();
  Engine().SetPaused(true);
  files_.ReleaseSaveReads();
  ASSERT_TRUE(RunUntilReady());
  Settle();
  // The files are compared as raw text with those from before the launch, so a rewrite with
  // altered content would be noticed too.
  EXPECT_EQ(DataFile(kHouses), houses);
  EXPECT_EQ(DataFile(kProgress), progress);
  EXPECT_EQ(House(0).retryCounter, 5);
}

TEST_F(DataManagerStartUpTest, PausingSavesBothContainers) {
  Launch();
  House(1).retryCounter = 6;
  GameProggressSaveData::DataContainer().CompletedTaskAmount()[1][0] = 1;
  // Neither container is saved explicitly; the pause alone has to bring both changes to disk.
  Engine().SetPaused(true);
  Settle();
  EXPECT_EQ(SaveJson(kHouses).at("Houses").at(1).at("retryCounter"), 6);
  EXPECT_EQ(SaveJson(kProgress).at("CompletedTaskAmount").at(1).at(0), 1);
  EXPECT_EQ(DataFile(kHouses), DataFile("HousesSaveData.bkp"));
  EXPECT_TRUE(log_.Has("OnApplicationPause : true"));
}

TEST_F(DataManagerStartUpTest, TheSavesAskedForInOneFrameAreOneWriteAtItsEnd) {
  Launch();
  Settle();
  // A file is put in place by a rename, so counting the renames onto a name counts the finished
  // writes of that file.
  const int houses = files_.RenamesOnto("data/HousesSaveData.dat");
  const int backups = files_.RenamesOnto("data/HousesSaveData.bkp");
  // Five saves with five different values. One write has to follow, and it must carry the last
  // value, 5, not the one present when the save was first marked.
  for (int k = 1; k <= 5; ++k) {
    House(2).retryCounter = k;
    DataManagerNEW::SaveHouseData();
  }
  EXPECT_TRUE(DataManagerNEW::WorkPending()) << "a marked save is work still to do";
  Frame();
  Settle();
  EXPECT_EQ(files_.RenamesOnto("data/HousesSaveData.dat"), houses + 1);
  EXPECT_EQ(files_.RenamesOnto("data/HousesSaveData.bkp"), backups + 1);
  EXPECT_EQ(SaveJson(kHouses).at("Houses").at(2).at("retryCounter"), 5);
  EXPECT_EQ(DataFile(kHouses), DataFile("HousesSaveData.bkp"));

  House(2).retryCounter = 9;
  DataManagerNEW::SaveHouseData();
  Engine().RequestQuit();  // a quit writes what is marked without another frame
  // No frames run after the quit, so the main-thread queue is drained by hand. The loop is
  // bounded: 20000 rounds of 100 microseconds are at least two seconds before it gives up.
  for (int i = 0; i < 20000 && DataManagerNEW::WorkPending(); ++i) {
    async::MainThreadQueue::Instance().Drain();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  EXPECT_EQ(SaveJson(kHouses).at("Houses").at(2).at("retryCounter"), 9);
}

TEST_F(DataManagerStartUpTest, PausingMutesTheAudioAndResumingPutsItBack) {
  using Tarvo::TarvoLibs::Utils::AudioManager;
  // The scene below names AudioManager as a component type, and it can be created from the file
  // just when that type is registered.
  Tarvo::TarvoLibs::Utils::FoundationComponents::Register(engine::ComponentRegistry::Global());
  files_.CreateDirs("assets/Audio/Mixers");
  files_.CreateDirs("assets/Scenes");
  // The volume entries name the parameters through which the mixer's groups can be read and set;
  // the check below uses "musicvol".
  files_.WriteFileAtomically("assets/Audio/Mixers/Main.json", R"({"groups": [{"name": "Master"},
      {"name": "Music", "parent": "Master", "volume": "musicvol"},
      {"name": "Sound", "parent": "Master", "volume": "soundvol"}]})");
  files_.WriteFileAtomically("assets/Scenes/Audio.json", R"({"objects": [{"name": "Audio",
      "components": [{"type": "AudioManager", "masterMixer": "Mixers/Main",
      "musicGroup": "Mixers/Main:Music", "soundGroup": "Mixers/Main:Sound"}]}]})");
  Launch();
  engine::Documents::Current().Instantiate("Scenes/Audio", nullptr, false);
  Frame();
  auto musicVolume = [] {
    // Starts at 1, a value none of the checks expects, so a parameter that was not found cannot
    // pass for a volume of 0.
    float db = 1;
    engine::AudioSystem::Current().LoadMixer("Mixers/Main")->GetFloat("musicvol", db);
    return db;
  };
  ASSERT_TRUE(AudioManager::instance());
  EXPECT_EQ(musicVolume(), 0);
  Engine().SetPaused(true);
  // Volumes are in decibels: 0 is unchanged and -80 is practically silent. Resuming has to return
  // to the earlier 0.
  EXPECT_EQ(musicVolume(), -80);
  Engine().SetPaused(false);
  EXPECT_EQ(musicVolume(), 0);
}

TEST_F(DataManagerStartUpTest, ALaterStartUpChangesNothing) {
  DataManagerNEW& first = Launch();
  House(0).retryCounter = 9;
  const std::string before = DataFile(kHouses);
  // Destroys the manager but leaves the static state alone, as when a scene with its own manager
  // is loaded again in the same process.
  engine::Destroy(first.Owner());
  DataManagerNEW& second = AddDataManager();
  int readyCalls = 0;
  second.OnDataManagerIsReady.Add([&] { ++readyCalls; });
  // Runs a fixed number of frames, since the second manager is not expected to announce that it is
  // ready and waiting for that would be no use.
  Frame(5);
  Settle();
  // The 9 was not saved, so a second load from disk would have put the old count back.
  EXPECT_EQ(House(0).retryCounter, 9);
  EXPECT_EQ(readyCalls, 0);
  EXPECT_EQ(DataFile(kHouses), before);
  EXPECT_TRUE(DataManagerNEW::InitializedDatas());
}

TEST_F(DataManagerStartUpTest, AStoryMissingFromTheContentLeavesAnEmptyHouseThatHealsLater) {
  SetContent("stories_en", StoriesWithout(7));
  // Registered by hand to show that a missing story does not hold up the ready callback.
  DataManagerNEW& manager = AddDataManager();
  int readyCalls = 0;
  manager.OnDataManagerIsReady.Add([&] { ++readyCalls; });
  ASSERT_TRUE(RunUntilReady());
  EXPECT_EQ(readyCalls, 1);
  EXPECT_TRUE(log_.Has("Story 7 of house 5 is missing from the story content"));
  // The house keeps the number from the table while its life stays unset at -1. This mismatch is
  // what marks it for repair later.
  EXPECT_EQ(House(5).storyID, 7);
  EXPECT_EQ(House(5).localStoryData.storyID, -1);
  // The details come from the built-in table and not from the content, so they are there even
  // though the story is missing.
  EXPECT_EQ(House(5).storyDetails->storyName, "Mariam the Painter");
  House(1).retryCounter = 3;
  // Writes the empty house to disk, so the next launch has to heal it from the file and not just
  // from a fresh start.
  DataManagerNEW::SaveHouseData();
  NextLaunch();

  SetContent("stories_en", StoriesWithout(-100));
  Launch();
  EXPECT_EQ(House(5).storyID, 7);
  EXPECT_EQ(House(5).localStoryData.storyID, 7);
  // The life is rebuilt from the content that is now present, including its starting item, while
  // house 1 keeps its retry count.
  EXPECT_EQ(House(5).localStoryData.items, (LocalStoryData::ItemSet{"start_7"}));
  EXPECT_EQ(House(1).retryCounter, 3);
}

TEST_F(DataManagerStartUpTest, ATaskDoneWithoutItsStarGetsTheStarWithoutGems) {
  Launch();
  NextLaunch();
  bj::value json = SaveJson(kHouses);
  // The house says its second task is done while the progress table still has zeros in that row,
  // as if the game had ended between the two saves.
  json.at("Houses").at(2).as_object()["arrIsTaskCompletedNew"] = bj::array{false, true, false};
  WriteSaveJson(kHouses, json);
  // Registered after NextLaunch, because the events are static and resetting the process state
  // comes first, and before Launch, so that an event raised during the start-up would be counted.
  int changes = 0;
  GameProggressSaveData::OnGameProggresDataChanged.Add([&] { ++changes; });
  int gemEvents = 0;
  DataManagerNEW::OnDiamondsChanged.Add([&] { ++gemEvents; });

  Launch();
  EXPECT_EQ(GameProggressSaveData::DataContainer().CompletedTaskAmount()[2],
            (json::Array<int>{0, 1, 0}));
  // The repaired row is on disk without a save being asked for.
  EXPECT_EQ(SaveJson(kProgress).at("CompletedTaskAmount").at(2), (bj::array{0, 1, 0}));
  EXPECT_EQ(GameProggressSaveData::DataContainer().TotalCompletedTasks(), 1);
  // The star is restored quietly: no gems are paid out and neither event fires.
  EXPECT_EQ(DataManagerNEW::Diamonds(), 50);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(gemEvents, 0);
}

TEST_F(DataManagerStartUpTest, DamagedFilesStartTheGame) {
  Launch();
  NextLaunch();
  bj::value json = SaveJson(kHouses);
  bj::array& houses = json.at("Houses").as_array();
  // A copy of house 4, changed and appended twice: house 10 with a story that does not exist and
  // house 11 with a known one.
  bj::object extra = houses[4].as_object();
  extra["houseIndex"] = 10;
  extra["storyID"] = 42;
  extra["retryCounter"] = 7;
  houses.push_back(extra);
  extra["houseIndex"] = 11;
  extra["storyID"] = 4;
  houses.push_back(extra);
  // Two members are removed from house 6; the task flags have to come back as three times false.
  houses[6].as_object().erase("arrIsTaskCompletedNew");
  houses[6].as_object().erase("selectedChoices");
  WriteSaveJson(kHouses, json);
  // Rows that are too short, too long and empty. Short ones are filled up with zeros, so [1]
  // becomes [1, 0, 0] and [] becomes three zeros, while the row of four is kept at its length.
  WriteSaveFile(kProgress,
                R"({"Version": "0.9", "CompletedTaskAmount": [[1], [0, 1], [1, 1, 1, 1], [],
                    [0,0,0], [0,0,0], [0,0,0], [0,0,0], [0,0,0], [0,0,0]]})");

  Launch();
  // Houses beyond the ten of the table are kept, not cut off.
  ASSERT_EQ(HousesSaveData::DataContainer().Houses().size(), 12u);
  EXPECT_EQ(House(10).storyID, 42);
  EXPECT_EQ(House(10).retryCounter, 7);
  // Without a known story there are no details, so code that walks the houses has to expect an
  // empty value here.
  EXPECT_FALSE(House(10).storyDetails);
  EXPECT_EQ(House(11).storyDetails->storyID, 4);
  EXPECT_EQ(House(6).arrIsTaskCompletedNew, HouseData::TaskFlags(3, false));
  const auto& table = GameProggressSaveData::DataContainer().CompletedTaskAmount();
  EXPECT_EQ(table[0], (json::Array<int>{1, 0, 0}));
  EXPECT_EQ(table[1], (json::Array<int>{0, 1, 0}));
  EXPECT_EQ(table[2], (json::Array<int>{1, 1, 1, 1}));
  EXPECT_EQ(table[3], (json::Array<int>{0, 0, 0}));

  DataManagerNEW::SaveHouseData();
  Settle();
  const bj::value saved = SaveJson(kHouses);
  EXPECT_EQ(saved.at("Houses").as_array().size(), 12u);
  EXPECT_EQ(saved.at("Houses").at(10).at("storyID"), 42);
  // The life of the unknown house is written back exactly as it was read, so a save does not
  // destroy what this content cannot interpret.
  EXPECT_EQ(saved.at("Houses").at(10).at("localStoryData"),
            json.at("Houses").at(10).at("localStoryData"));
}

// After a start and a save, what could be read is kept and what could not is still on disk.
TEST_F(DataManagerStartUpTest, DamagedHousesFilesKeepTheirProgressOrStayAside) {
  Launch();
  House(2).retryCounter = 3;
  House(5).retryCounter = 4;
  DataManagerNEW::SaveHouseData();
  Settle();
  // The raw text of a good file, used below as the backup and as the base of the damaged variants.
  const std::string good = DataFile(kHouses);
  bj::value json = SaveJson(kHouses);
  // Two ways to lose a life: the member is missing in house 2 and is an empty object in house 5.
  // Both have to be recognised.
  json.at("Houses").at(2).as_object().erase("localStoryData");
  json.at("Houses").at(5).as_object()["localStoryData"] = bj::object();
  const std::string noLife =
      Tarvo::TarvoLibs::Utils::SerializationHelper<std::string>::CompressAndEncryptData(
          bj::serialize(json));
  Tarvo::TarvoLibs::Utils::Crypto::SetPassPhrase("AnotherPassPhrase123");
  const std::string otherKey =
      Tarvo::TarvoLibs::Utils::SerializationHelper<std::string>::CompressAndEncryptData(
          bj::serialize(SaveJson(kHouses)));
  // The default pass phrase is back before the launches begin, so the text made with the other one
  // cannot be read by them.
  Tarvo::TarvoLibs::Utils::Crypto::SetPassPhrase(
      std::string(Tarvo::TarvoLibs::Utils::Crypto::kDefaultPassPhrase));
  const std::string noHouses =
      Tarvo::TarvoLibs::Utils::SerializationHelper<std::string>::CompressAndEncryptData("{}");

  // One state of the two files before a launch and what should be left afterwards. No backup means
  // that the file does not exist, which differs from an empty one.
  struct Case {
    const char* name;
    std::optional<std::string> data, backup;
    bool progressKept;              // houses 2 and 5 keep their retry counts
    std::vector<std::string> kept;  // contents set aside
    bool lifeRebuilt;               // houses 2 and 5 start fresh lives, the others are kept
  };
  // Content that cannot be used is set aside, while an empty file holds nothing worth keeping and
  // is not. A good backup restores the progress when the data file is empty or has no houses. In
  // the last row the file itself is readable, so nothing is set aside; the two houses without a
  // life are rebuilt and lose their retry counts.
  const Case cases[] = {
      {"both garbage", "Z2FyYmFnZQ==", "b3RoZXI=", false, {"Z2FyYmFnZQ==", "b3RoZXI="}, false},
      {"another pass phrase", otherKey, otherKey, false, {otherKey, otherKey}, false},
      {"empty data file, good backup", "", good, true, {}, false},
      {"empty data file alone", "", std::nullopt, false, {}, false},
      {"trailing line break", good + "\n", good, true, {}, false},
      {"no houses, good backup", noHouses, good, true, {noHouses}, false},
      {"no state of the life", noLife, noLife, false, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends the previous launch first, so that none of its late writes can land on the files
    // prepared for this case.
    NextLaunch();
    for (auto& [path, content] : files_.Files()) {
      // The dot after the name matches the data file, the backup and the contents set aside by
      // earlier cases, but not the progress file.
      if (path.find("HousesSaveData.") != std::string::npos) files_.Remove(path);
    }
    files_.WriteFileAtomically(std::string("data/") + kHouses, *c.data);
    if (c.backup) files_.WriteFileAtomically("data/HousesSaveData.bkp", *c.backup);
    Launch();
    // Saving after the start is part of the test: the contents set aside have to survive it, and
    // both files have to end up equal again.
    DataManagerNEW::SaveHouseData();
    Settle();

    ASSERT_EQ(HouseStories(), kTableStories);
    EXPECT_EQ(House(2).retryCounter, c.progressKept ? 3 : 0);
    EXPECT_EQ(House(5).retryCounter, c.progressKept ? 4 : 0);
    if (c.lifeRebuilt) {
      EXPECT_TRUE(log_.Has("House 2 was saved without the state of its life"));
      EXPECT_TRUE(log_.Has("House 5 was saved without the state of its life"));
    }
    for (int k = 0; k < 10; ++k) {
      EXPECT_EQ(House(k).localStoryData.storyID, House(k).storyID) << k;
      EXPECT_GT(House(k).localStoryData.remainingTurn, 0) << k;
    }
    // Collects the contents set aside and compares them sorted, because the order of the file
    // names says nothing about the order in the table of cases.
    std::vector<std::string> kept;
    for (auto& [path, content] : files_.Files()) {
      if (path.find("HousesSaveData.") != std::string::npos &&
          path.find(".unreadable-") != std::string::npos) {
        kept.push_back(content);
      }
    }
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> expected = c.kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(SaveJson(kHouses).at("Houses").as_array().size(), 10u);
    EXPECT_EQ(DataFile(kHouses), DataFile("HousesSaveData.bkp"));
  }
}

TEST_F(DataManagerStartUpTest, SavedValuesAtTheEdgesOfTheirTypeAreBroughtIntoRange) {
  Launch();
  NextLaunch();
  bj::value json = SaveJson(kHouses);
  bj::object& life = json.at("Houses").at(4).at("localStoryData").as_object();
  // The turn count is the largest int and the remaining turns the smallest. Loading cuts them to
  // kMaxTurns and 0, so later arithmetic on them stays within an int.
  life["totalTurn"] = 2147483647;
  life["remainingTurn"] = -2147483648LL;
  life["attributes"] = bj::object{{"hp", 2147483647}, {"b", -5}, {"w", 2147483647}};
  json.at("Houses").at(4).as_object()["retryCounter"] = -2147483648LL;
  WriteSaveJson(kHouses, json);
  bj::value progress = SaveJson(kProgress);
  // Flags are brought to 0 or 1 before they are summed: this row becomes 1, 0, 1 and the next 1,
  // 1, 0, which gives 2 + 2 = 4. Summing the raw values would overflow.
  progress.at("CompletedTaskAmount").at(1) = bj::array{2147483647, -1, 2147483647};
  progress.at("CompletedTaskAmount").at(2) = bj::array{2147483647, 1, 0};
  WriteSaveJson(kProgress, progress);
  Launch();
  const LocalStoryData& state = House(4).localStoryData;
  EXPECT_EQ(state.totalTurn, LocalStoryData::kMaxTurns);
  EXPECT_EQ(state.remainingTurn, 0);
  EXPECT_EQ(state.attributes.at(EditorUtil::Attribute::hp), 100);
  EXPECT_EQ(state.attributes.at(EditorUtil::Attribute::b), 0);
  EXPECT_EQ(state.attributes.at(EditorUtil::Attribute::w), 2147483647) << "money is free";
  EXPECT_EQ(House(4).retryCounter, 0);
  EXPECT_EQ(GameProggressSaveData::DataContainer().TotalCompletedTasks(), 4) << "flags of 0 or 1";
  EXPECT_EQ(GameProggressSaveData::GetCompletedTaskCountByHouse(1), 2);
}

TEST_F(DataManagerStartUpTest, AuthoredValuesAtTheEdgesOfTheirTypeAreBroughtIntoRange) {
  bj::array stories =
      bj::parse(storytest::ReadSourceFile(STORY_FIXTURE_DIR "/StreamingAssets/stories_en.json"))
          .as_array();
  for (bj::value& story : stories) {
    // Story 3 belongs to house 3, whose new life is checked below.
    if (story.at("storyID").as_int64() != 3) continue;
    story.as_object()["turn"] = 2147483647;
    story.as_object()["attributes"] = bj::object{{"hp", 2147483647}, {"karma", -2147483648LL}};
  }
  SetContent("stories_en", bj::serialize(stories));
  Launch();
  const LocalStoryData& state = House(3).localStoryData;
  EXPECT_EQ(state.totalTurn, LocalStoryData::kMaxTurns);
  // A new life starts with all its turns left, so the cap applies to both counts.
  EXPECT_EQ(state.remainingTurn, LocalStoryData::kMaxTurns);
  EXPECT_EQ(state.attributes.at(EditorUtil::Attribute::hp), 100);
  // Karma has no range, so even the smallest int is taken as written, while hp is cut to 100.
  EXPECT_EQ(state.attributes.at(EditorUtil::Attribute::karma), -2147483648LL);
}

TEST_F(DataManagerStartUpTest, NullHousesAndTableReadAsEmpty) {
  // A member that is present but null is another case than a missing one; it has to read as an
  // empty list, which is then grown to ten houses.
  WriteSaveFile(kHouses, R"({"Houses": null, "Version": null})");
  WriteSaveFile(kProgress, R"({"CompletedTaskAmount": null})");
  Launch();
  EXPECT_EQ(HouseStories(), kTableStories);
  EXPECT_EQ(GameProggressSaveData::DataContainer().CompletedTaskAmount().size(), 10u);
}

TEST_F(DataManagerStartUpTest, ContentThatCannotBeReadLeavesItsRecordsOut) {
  struct Case {
    std::string choices;
    // None means that no pool was loaded at all; 0 means that an empty list was read successfully.
    std::optional<std::size_t> pool;
  };
  // A single object instead of a list counts as unreadable, while a null inside a list is left out
  // and its neighbour kept, giving a pool of 1.
  const Case cases[] = {
      {"", std::nullopt}, {"not json", std::nullopt},         {R"({"choice_no": 1})", std::nullopt},
      {"[]", 0},          {R"([null, {"choice_no": 4}])", 1},
  };
  // The program reads the content on workers ahead of the start-up: the same outcome.
  for (bool ahead : {false, true}) {
    for (const Case& c : cases) {
      SetContent("choices_en", c.choices);
      if (ahead) {
        // The engine is created first, so that it exists by the time the workers start to read.
        Engine();
        DataManagerNEW::ReadAhead();
      }
      Launch();
      const auto& pool = DataManagerNEW::Choices();
      EXPECT_EQ(pool ? std::optional(pool->size()) : std::nullopt, c.pool) << c.choices;
      // The stories are a separate file and load in full whatever happens to the choices.
      EXPECT_EQ(DataManagerNEW::DictStoryDatas().size(), 11u);
      // An empty text gives no pool either, but it is not reported; just text that is present and
      // unusable leaves the message.
      const bool logged = !c.choices.empty() && !c.pool;
      EXPECT_EQ(log_.Has("The choice content cannot be read"), logged) << c.choices;
      // The log is shared by all the cases, so a message left over from one would satisfy the
      // check of the next.
      log_.Clear();
      NextLaunch();
    }
  }
}

TEST_F(DataManagerStartUpTest, ALaterStoryWithTheSameIdReplacesTheEarlier) {
  bj::array stories =
      bj::parse(storytest::ReadSourceFile(STORY_FIXTURE_DIR "/StreamingAssets/stories_en.json"))
          .as_array();
  bj::object again = stories[2].as_object();
  again["turn"] = 99;
  // Appended behind the original with the same id, so the list holds both and the later one, with
  // 99 turns, has to win in the dictionary and in the new life of house 2.
  stories.push_back(again);
  SetContent("stories_en", bj::serialize(stories));
  Launch();
  EXPECT_EQ(DataManagerNEW::DictStoryDatas().at(2).turn, 99);
  EXPECT_EQ(House(2).localStoryData.totalTurn, 99);
}

TEST_F(DataManagerStartUpTest, TheAuthoredContentStartsTheGame) {
  for (const char* name : {"stories_en", "choices_en"}) {
    // Replaces the small fixture content with the files shipped with the game before the first
    // launch reads them.
    SetContent(name, storytest::ReadSourceFile(std::string(VANTORA_ASSETS_DIR "/StreamingAssets/") +
                                               name + ".json"));
  }
  Launch();
  EXPECT_EQ(DataManagerNEW::DictStoryDatas().size(), 11u);
  ASSERT_TRUE(DataManagerNEW::Choices());
  EXPECT_GT(DataManagerNEW::Choices()->size(), 20u);
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(House(k).localStoryData.storyID, kTableStories[k]);
    EXPECT_TRUE(House(k).localStoryData.attributes.contains(EditorUtil::Attribute::age));
  }
  // Searching without the first letter finds both "Error" and "error".
  for (const std::string& line : log_.Lines())
    EXPECT_EQ(line.find("rror"), std::string::npos) << line;
}

}  // namespace
}  // namespace game

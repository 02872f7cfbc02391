/*
 * Checks that preferences survive saving, failed steps, crashes and damaged files. The tests write
 * through one store on an in-memory file system that can be told to fail, then read with a fresh
 * store, so a value seen there came from the file and not from memory. Faults are set just before
 * the save under test and cleared before reading back. The last fixture runs a whole engine, where
 * saves asked for inside a frame are written by a worker, and so it waits for the writing to end
 * before it looks.
 */
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "engine/FaultInjectingFileSystem.h"
#include "engine/PreferenceStore.h"
#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "tests/support/EngineTest.h"

namespace enginetest {
namespace {

using engine::FaultInjectingFileSystem;
using engine::PreferenceStore;
using testsupport::LogCatcher;

// The engine arrives at this same path when its data directory is "data", which lets the tests
// below use it for both.
const std::string kPath = "data/preferences.json";

class PreferenceStoreTest : public ::testing::Test {
 protected:
  PreferenceStoreTest() { fs_.CreateDirs("data"); }
  // Loads a new store from the file, so unsaved changes in another store do not show.
  PreferenceStore Reopened() {
    PreferenceStore store(fs_, kPath);
    store.Load();
    return store;
  }
  LogCatcher log_;
  FaultInjectingFileSystem fs_;
};

TEST_F(PreferenceStoreTest, ValuesSurviveASaveByTypeAndKey) {
  PreferenceStore store(fs_, kPath);
  store.Load();
  store.SetInt("Diamonds", 25);
  store.SetFloat("Volume", 0.1f);
  // JSON has no number for NaN, so this value checks the store's own way of writing it. It is read
  // with isnan because NaN does not equal itself.
  store.SetFloat("Odd", NAN);
  store.SetString("Name", "say \"hi\"\n");
  store.SetString("Empty", "");
  ASSERT_TRUE(store.Save());
  auto again = Reopened();
  EXPECT_EQ(again.GetInt("Diamonds"), 25);
  // Exact equality is meant: the text must hold enough digits to give back the same float.
  EXPECT_EQ(again.GetFloat("Volume"), 0.1f);
  EXPECT_TRUE(std::isnan(again.GetFloat("Odd")));
  EXPECT_EQ(again.GetString("Name"), "say \"hi\"\n");
  EXPECT_TRUE(again.HasKey("Empty")) << "empty is not missing";
  EXPECT_FALSE(again.HasKey("Missing"));
  EXPECT_EQ(again.GetString("Missing", "none"), "none");
  EXPECT_EQ(again.GetInt("Name", -1), -1) << "another type reads as the fallback";
  again.DeleteKey("Diamonds");
  // Deleting changes only the store in memory; the key leaves the file with this save.
  again.Save();
  EXPECT_FALSE(Reopened().HasKey("Diamonds"));
  again.DeleteAll();
  again.Save();
  EXPECT_FALSE(Reopened().HasKey("Name"));
}

TEST_F(PreferenceStoreTest, ACrashAtAnyStepOfASaveLeavesTheOldOrTheNewFile) {
  {
    PreferenceStore store(fs_, kPath);
    store.SetInt("v", 1);
    ASSERT_TRUE(store.Save());
  }
  // Moves the failure one step later on each pass until a save gets through, so each step of a
  // save is hit without listing them here.
  for (int failAt = 0;; ++failAt) {
    PreferenceStore store(fs_, kPath);
    store.Load();
    // Holds on each pass because a failed save must have left the old file with 1 in it.
    ASSERT_EQ(store.GetInt("v"), 1);
    store.SetInt("v", 2);
    fs_.FailAfter(failAt);
    bool saved = store.Save();
    // The fault must be gone before the file is read again, or the reading could fail instead of
    // the save.
    fs_.ClearFaults();
    fs_.Crash();
    int now = Reopened().GetInt("v", -1);
    if (saved) {
      EXPECT_EQ(now, 2) << "a save that reported success is durable";
      break;
    }
    // The change stays marked as unsaved, so a later save can still write it.
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(now, 1) << "failure at step " << failAt;
    // Ends the loop if no save ever succeeds.
    ASSERT_LT(failAt, 20);
  }
  EXPECT_TRUE(log_.Has("could not be saved"));
}

TEST_F(PreferenceStoreTest, AFailedStepOfASaveKeepsTheLastFileAndLeavesNoTemporaryOne) {
  using Step = FaultInjectingFileSystem::Step;
  {
    PreferenceStore store(fs_, kPath);
    store.SetInt("v", 1);
    ASSERT_TRUE(store.Save());
  }
  for (Step step :
       {Step::Create, Step::Append, Step::Sync, Step::Close, Step::Rename, Step::SyncDir}) {
    for (bool crash : {false, true}) {
      PreferenceStore store(fs_, kPath);
      store.Load();
      // Counts on from the stored value because the previous pass may have left either of two.
      // From 1, this saves 2 and then fails on 3; the next pass starts from 2 or 3.
      const int before = store.GetInt("v") + 1;
      store.SetInt("v", before);
      ASSERT_TRUE(store.Save());
      store.SetInt("v", before + 1);
      fs_.FailNext(step);
      const bool saved = store.Save();
      EXPECT_FALSE(saved);
      fs_.ClearFaults();
      if (crash) fs_.Crash();
      const int now = Reopened().GetInt("v", -1);
      // A failed folder sync leaves the new file in place but perhaps not durable: either is a
      // complete state.
      EXPECT_TRUE(now == before || now == before + 1)
          << "step " << static_cast<int>(step) << ", crash " << crash << ": " << now;
      // Looks through all files, so a temporary one left by any failed step shows up whatever its
      // name.
      for (const auto& [path, content] : fs_.Files()) {
        EXPECT_TRUE(path == kPath || path == std::string(kPath) + ".bkp")
            << "left behind: " << path << " after step " << static_cast<int>(step);
      }
    }
  }
}

TEST_F(PreferenceStoreTest, ADamagedFileIsKeptAsideAndReadAsEmpty) {
  // The first text is not JSON; the second is valid JSON whose entries are a list instead of an
  // object. Both count as damage to the whole file.
  for (std::string text : {"{not json", "{\"version\":1,\"entries\":[]}"}) {
    fs_.WriteFileAtomically(kPath, text);
    auto store = Reopened();
    EXPECT_FALSE(store.HasKey("k"));
    store.SetInt("k", 3);
    store.Save();
    EXPECT_EQ(Reopened().GetInt("k"), 3);
    // The save above left a backup holding k. Without this removal the second pass would read k
    // from it and the HasKey check would fail.
    fs_.Remove(kPath + ".bkp");
  }
  auto files = fs_.Files();
  EXPECT_EQ(files["data/preferences.json.damaged"], "{not json");
  // The plain ".damaged" name was taken by the first file, so the second gets a number and neither
  // is overwritten. Twelve characters reach just past the version number.
  EXPECT_EQ(files["data/preferences.json.damaged.1"].substr(0, 12), "{\"version\":1");
  EXPECT_TRUE(log_.Has("damaged"));
}

// What could be read survives: a bad entry costs itself only, a damaged file its backup's age.
TEST_F(PreferenceStoreTest, DamagedPreferenceFilesKeepTheirGoodEntries) {
  // The text of one good save serves three times below: as the backup, as the source of the
  // truncated file and as the check that a backup is made.
  const std::string saved = [this] {
    PreferenceStore store(fs_, kPath);
    store.SetInt("Diamonds", 25);
    store.SetInt("ShowedTutorialWelcome", 1);
    store.SetString("Offer", "seen");
    EXPECT_TRUE(store.Save());
    return fs_.ReadFile(kPath);
  }();
  EXPECT_EQ(fs_.ReadFile(kPath + ".bkp"), saved) << "each save leaves a backup";
  // Three entries are bad: text where a number belongs, a number too large for a 32-bit int, and a
  // list instead of an object. The other two must survive.
  const std::string badEntries =
      R"({"version":1,"entries":{"Diamonds":{"int":"25"},"ShowedTutorialWelcome":{"int":1},)"
      R"("Offer":{"text":"seen"},"Huge":{"int":99999999999},"Odd":[1]}})";
  // An empty `file` means there is no main file. The last three flags tell which saved values must
  // still be readable.
  struct Case {
    const char* name;
    std::optional<std::string> file;
    bool backup;
    bool diamonds, welcome, offer;
  };
  // A backup helps only when the main file is missing or unreadable as a whole. With one bad entry
  // the file is still used, so Diamonds is lost even though the backup has it.
  const Case cases[] = {
      {"one bad entry", badEntries, true, false, true, true},
      {"one bad entry, no backup", badEntries, false, false, true, true},
      {"wrong shape", R"({"version":1,"entries":[1,2]})", true, true, true, true},
      {"wrong shape, no backup", R"({"version":1,"entries":[1,2]})", false, false, false, false},
      {"truncated", saved.substr(0, saved.size() / 2), true, true, true, true},
      {"truncated, no backup", saved.substr(0, saved.size() / 2), false, false, false, false},
      {"missing, backup", std::nullopt, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears backups and damaged copies of the previous case too, so that they cannot feed this
    // one.
    for (auto& [path, content] : fs_.Files()) fs_.Remove(path);
    if (c.file) fs_.WriteFileAtomically(kPath, *c.file);
    if (c.backup) fs_.WriteFileAtomically(kPath + ".bkp", saved);
    auto store = Reopened();
    EXPECT_EQ(store.GetInt("Diamonds", -1), c.diamonds ? 25 : -1);
    EXPECT_EQ(store.GetInt("ShowedTutorialWelcome", 0), c.welcome ? 1 : 0);
    EXPECT_EQ(store.GetString("Offer"), c.offer ? "seen" : "");
    // The next save writes what was kept.
    store.SetInt("Played", 1);
    ASSERT_TRUE(store.Save());
    auto again = Reopened();
    EXPECT_EQ(again.GetInt("ShowedTutorialWelcome", 0), c.welcome ? 1 : 0);
    EXPECT_EQ(again.GetInt("Played"), 1);
  }
  EXPECT_TRUE(log_.Has("Preference entry \"Diamonds\" of data/preferences.json has no value"));
  EXPECT_TRUE(log_.Has("Preference entry \"Huge\""));
  EXPECT_TRUE(log_.Has("Preference entry \"Odd\""));
  EXPECT_TRUE(log_.Has("Preferences read from the backup"));
}

TEST_F(PreferenceStoreTest, TheEngineLoadsItsStoreFromTheDataDirectory) {
  fs_.WriteFileAtomically(kPath, "{\"version\":1,\"entries\":{\"Sound\":{\"int\":0}}}");
  engine::EngineOptions options;
  options.files = &fs_;
  options.dataDir = "data";
  engine::Engine engine(options);
  EXPECT_TRUE(engine.Preferences().HasKey("Sound"));
  // The stored 0 differs from the fallback 1, so a store that was not loaded would give 1 here.
  EXPECT_EQ(engine.Preferences().GetInt("Sound", 1), 0);
}

class PreferenceSavesInFramesTest : public testsupport::EngineTest {
 protected:
  // Runs a frame in which a behaviour stores `value` and asks for a save three times.
  void FrameThatSaves(int value) {
    auto& object = engine::SceneObject::Create("Saver");
    auto& saver = object.AddComponent<testsupport::Recorder>();
    // The values run from `value` to `value + 2`, so only the last one, 12 for 10, may end up in
    // the file.
    saver.onUpdate = [value] {
      for (int k = 0; k < 3; ++k) {
        engine::Prefs::SetInt("Gems", value + k);
        engine::Prefs::Save();
      }
      // Holds only while no file has been written yet, so a test can call this helper once.
      EXPECT_FALSE(engine::Engine::Current().Files().Exists(kPath)) << "no write inside a frame";
    };
    Frame();
    // Without its saver no later frame asks for another save.
    engine::Destroy(object);
    // The write runs on another thread. Waiting is limited to 20000 sleeps of 100 microseconds, at
    // least two seconds, so a stuck write fails the test instead of hanging it.
    for (int i = 0; i < 20000 && engine_.Preferences().Writing(); ++i) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  int Stored() {
    PreferenceStore store(files_, kPath);
    store.Load();
    return store.GetInt("Gems", -1);
  }
};

TEST_F(PreferenceSavesInFramesTest, TheSavesOfAFrameAreOneWriteWithTheLastValues) {
  FrameThatSaves(10);
  EXPECT_EQ(Stored(), 12);
}

TEST_F(PreferenceSavesInFramesTest, AWriteThatFailsOnTheWorkerLeavesTheChangesToSave) {
  // Set before the frame, so the fault meets the worker's write.
  files_.FailNext(FaultInjectingFileSystem::Step::Rename);
  FrameThatSaves(20);
  EXPECT_TRUE(log_.Has("Preferences could not be saved: injected failure"));
  EXPECT_EQ(Stored(), -1);
  // Outside a frame the save is finished when the call returns, so the file can be read at once.
  // No value is set again: 22 comes from the changes kept after the failed write.
  EXPECT_TRUE(engine::Prefs::Save());
  EXPECT_EQ(Stored(), 22);
}

}  // namespace
}  // namespace enginetest

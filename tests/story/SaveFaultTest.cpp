// The two save containers under failing file steps: a save of the data file or of its backup, and
// a restore from the backup, each cut off at one step (with or without a crash right after). The
// next start always finds the last or the previous complete state, never a fresh one, keeps
// what it could not read, and leaves no temporary file behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/FileSystem.h"
#include "story/data/DataManagerNEW.h"
#include "story/data/GameProggressSaveData.h"
#include "story/data/HousesSaveData.h"
#include "tests/support/game/StoryTest.h"

namespace game {
namespace {

using Step = engine::FaultInjectingFileSystem::Step;

// The steps of one atomic write, in their order.
constexpr Step kWriteSteps[] = {Step::Create, Step::Append, Step::Sync,
                                Step::Close,  Step::Rename, Step::SyncDir};
constexpr int kStepsPerWrite = 6;

// A container's state as a number that a fresh start never has.
struct Container {
  const char* name;
  const char* data;
  const char* backup;
  std::function<void(int)> set;
  std::function<int()> get;
  std::function<void()> save;
};

const Container kContainers[] = {
    {"houses", "HousesSaveData.dat", "HousesSaveData.bkp",
     [](int v) { HousesSaveData::DataContainer().Houses().at(4).localStoryData.remainingTurn = v; },
     [] { return HousesSaveData::DataContainer().Houses().at(4).localStoryData.remainingTurn; },
     DataManagerNEW::SaveHouseData},
    {"progress", "GameProgressSaveData.dat", "GameProgressSaveData.bkp",
     [](int v) {
       auto& table = GameProggressSaveData::DataContainer().CompletedTaskAmount();
       for (int k = 0; k < 10; ++k) table.at(k).at(0) = k < v ? 1 : 0;
     },
     [] { return GameProggressSaveData::DataContainer().TotalCompletedTasks(); },
     DataManagerNEW::SaveGameProgressData},
};
constexpr int kLast = 2;
constexpr int kNext = 5;

class SaveFaultTest : public storytest::StoryTest {
 protected:
  void Launch() {
    AddDataManager();
    ASSERT_TRUE(RunUntilReady());
  }
  // The process ends (dies when `crash`); the files stay for the next launch.
  void NextLaunch(bool crash) {
    files_.ClearFaults();
    if (crash) files_.Crash();
    EndEngine();
    DataManagerNEW::ResetProcessState();
    Launch();
  }
  void Save(const Container& c) {
    c.save();
    Settle();
  }
  void ExpectNoTemporaryFile() {
    for (const auto& [path, text] : files_.Files()) {
      EXPECT_FALSE(engine::FileSystem::IsTemporaryName(path)) << "left behind: " << path;
    }
  }
  // Writes the two files of a container, with no copy kept aside from an earlier row.
  void Plant(const Container& c, const std::string& data, const std::string& backup) {
    for (const auto& [path, text] : files_.Files()) {
      if (path.find(".unreadable-") != std::string::npos) files_.Remove(path);
    }
    files_.WriteFileAtomically(std::string("data/") + c.data, data);
    files_.WriteFileAtomically(std::string("data/") + c.backup, backup);
  }
  // Whether some file in the data folder holds `text`.
  bool Kept(const std::string& text) {
    for (const auto& [path, content] : files_.Files()) {
      if (content == text) return true;
    }
    return false;
  }
};

TEST_F(SaveFaultTest, ASaveCutOffAtAnyStepOfItsFileOrBackupLeavesTheLastOrTheNewState) {
  Launch();
  for (const Container& c : kContainers) {
    c.set(kLast);
    const int before = files_.StepCount();
    Save(c);
    ASSERT_EQ(files_.StepCount() - before, 2 * kStepsPerWrite)
        << c.name << ": the file, the backup";
  }
  for (const Container& c : kContainers) {
    for (const char* file : {"data", "backup"}) {
      for (int i = 0; i < kStepsPerWrite; ++i) {
        for (bool crash : {false, true}) {
          SCOPED_TRACE(std::string(c.name) + " " + file + " step " +
                       std::to_string(static_cast<int>(kWriteSteps[i])) +
                       (crash ? " and a crash" : ""));
          c.set(kLast);
          Save(c);
          c.set(kNext);
          files_.FailAfter((file[0] == 'b' ? kStepsPerWrite : 0) + i);
          Save(c);
          NextLaunch(crash);
          const int now = c.get();
          EXPECT_TRUE(now == kLast || now == kNext) << now;
          ExpectNoTemporaryFile();
        }
      }
    }
  }
}

TEST_F(SaveFaultTest, ARestoreCutOffAtAnyStepStillStartsFromTheBackup) {
  const std::string damaged = "bm90IGEgc2F2ZSBmaWxl";
  Launch();
  for (const Container& c : kContainers) {
    // The steps of a start-up that restores this container, counted on a clean run.
    c.set(kLast);
    Save(c);
    const std::string backup = DataFile(c.backup);
    auto plant = [&] { Plant(c, damaged, backup); };
    plant();
    EndEngine();
    DataManagerNEW::ResetProcessState();
    const int before = files_.StepCount();
    Launch();
    const int restoreSteps = files_.StepCount() - before;
    ASSERT_GT(restoreSteps, 0);
    for (int step = 0; step < restoreSteps; ++step) {
      for (bool crash : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + " restore step " + std::to_string(step) +
                     (crash ? " and a crash" : ""));
        plant();
        EndEngine();
        DataManagerNEW::ResetProcessState();
        files_.FailAfter(step);
        Launch();
        c.set(c.get());  // whatever it started from is saved again
        Save(c);
        NextLaunch(crash);
        EXPECT_EQ(c.get(), kLast);
        EXPECT_TRUE(Kept(damaged)) << "the unreadable file is kept";
        ExpectNoTemporaryFile();
      }
    }
  }
}

// Nothing could be read: the first save moves both files aside before it writes. Cut off at any
// step, it leaves both unreadable texts on disk.
TEST_F(SaveFaultTest, TheFirstSaveAfterAFailedLoadNeverReplacesTheUnreadableFiles) {
  const std::string data = "ZGFtYWdlZA==";
  const std::string backup = "YWxzbyBkYW1hZ2Vk";
  for (const Container& c : kContainers) {
    auto plant = [&] { Plant(c, data, backup); };
    plant();
    const int before = files_.StepCount();
    Launch();
    const int saveSteps = files_.StepCount() - before;
    ASSERT_GT(saveSteps, 0) << "the start-up saves the fresh state";
    for (int step = 0; step < saveSteps; ++step) {
      for (bool crash : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + " save step " + std::to_string(step) +
                     (crash ? " and a crash" : ""));
        EndEngine();
        DataManagerNEW::ResetProcessState();
        plant();
        files_.FailAfter(step);
        Launch();
        Save(c);
        NextLaunch(crash);
        EXPECT_TRUE(Kept(data));
        EXPECT_TRUE(Kept(backup));
        ExpectNoTemporaryFile();
      }
    }
    EndEngine();
    DataManagerNEW::ResetProcessState();
  }
}

}  // namespace
}  // namespace game

/*
 * Saves and loads a small progress record through the local save processor and checks the files,
 * the container and the log afterwards. Tests put chosen contents in the data and backup files, or
 * make a file step fail, then start a save or load and run frames until its task is done. The
 * record is one static container shared by the tests, so the fixture resets it before each test
 * and before each load made through its helper. Expected file contents come from the same
 * serializer the saves use, with the version a save stamps.
 */
#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "foundation/ISaveDataProcessor.h"
#include "foundation/LocalSaveDataProcessor.h"
#include "foundation/SaveData.h"
#include "foundation/SerializationExtensions.h"
#include "foundation/UnreadableSaveFiles.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::FaultInjectingFileSystem;
using testsupport::EngineTest;
using testsupport::Strings;
using namespace Tarvo::TarvoLibs::Utils;

struct Progress {
  std::string Version;
  // A read replaces a json::Array but appends to a std::vector, so loading over a filled container
  // swaps the stars and would add to the notes.
  json::Array<int> stars;
  std::vector<std::string> notes;
};
BOOST_DESCRIBE_STRUCT(Progress, (), (Version, stars, notes))

// The interface names the steps that the back ends declare themselves.
static_assert(std::is_abstract_v<ISaveDataProcessor>);

class ProgressSaveData : public SaveData<ProgressSaveData, Progress> {
 public:
  // The processor works on the shared static container, so the tests change that container
  // directly and the next save picks it up.
  ProgressSaveData() {
    saveDataProcessor = std::make_unique<LocalSaveDataProcessor<Progress>>(
        DataContainer(), "Progress.dat", "Progress.bkp");
  }
};

constexpr const char* kData = "data/Progress.dat";
constexpr const char* kBackup = "data/Progress.bkp";

class SaveDataTest : public EngineTest {
 protected:
  SaveDataTest() { Container() = Progress{}; }

  static Progress& Container() { return ProgressSaveData::DataContainer(); }

  // Runs frames until the task is done; workers do part of the work.
  template <class T>
  T Await(async::Task<T> task) {
    // The limit of 5000 frames turns a task that never finishes into a failed expectation instead
    // of an endless loop. The short sleep gives the worker threads time between frames.
    for (int i = 0; i < 5000 && !task.IsDone(); ++i) {
      Frame();
      if (!task.IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(task.IsDone());
    return task.Get();
  }
  // Only the stars are set here; notes left in the container by the test are saved along with
  // them.
  bool Save(std::vector<int> stars) {
    Container().stars.assign(stars.begin(), stars.end());
    return Await(ProgressSaveData::SaveAsync());
  }
  FileOperationResult Load() {
    // Starting from an empty record proves that what is found afterwards came from the files, and
    // keeps the notes from piling up.
    Container() = Progress{};
    return Await(ProgressSaveData::LoadAsync());
  }
  // The text a save should write for these stars. The notes are empty here, so it matches a saved
  // file only while the container has no notes either.
  static std::string Protected(std::vector<int> stars) {
    Progress p;
    p.Version = "1.0.0";
    p.stars.assign(stars.begin(), stars.end());
    return SerializationExtensions::Serialize(p);
  }
  std::optional<std::string> Read(const char* path) { return files_.ReadFileIfExists(path); }
  // No value means the file must be absent, which differs from an empty text: that plants a file
  // of zero length.
  void Plant(const char* path, const std::optional<std::string>& content) {
    if (content) {
      files_.WriteFileAtomically(path, *content);
    } else {
      files_.Remove(path);
    }
  }
  std::vector<int> Stars() const {
    return std::vector<int>(Container().stars.begin(), Container().stars.end());
  }
  // Going by the folder prefix also removes copies an earlier case set aside, so SetAside() shows
  // those of the current case alone.
  void ClearData() {
    for (auto& [path, content] : files_.Files()) {
      if (path.starts_with("data/")) files_.Remove(path);
    }
  }
  // Contents of the files kept aside, in name order.
  Strings SetAside() const {
    Strings kept;
    for (auto& [path, content] : files_.Files()) {
      if (path.find(".unreadable-") != std::string::npos) kept.push_back(content);
    }
    return kept;
  }
  // Counts log lines containing the text anywhere; a line that holds it twice still counts once.
  int Count(const std::string& line) const {
    int n = 0;
    for (auto& l : log_.Lines()) n += l.find(line) != std::string::npos;
    return n;
  }
};

TEST_F(SaveDataTest, TheFirstRunLoadsNothingAndWritesNothing) {
  Container().notes = {"kept"};
  // Calls LoadAsync directly because Load() would reset the container, and the point is that a
  // load without files leaves the notes as they were.
  EXPECT_EQ(Await(ProgressSaveData::LoadAsync()), FileOperationResult::NoData);
  EXPECT_EQ(Container().notes, (Strings{"kept"}));
  EXPECT_FALSE(Read(kData));
  EXPECT_FALSE(Read(kBackup));
}

TEST_F(SaveDataTest, ASaveStampsTheVersionWritesTheProtectedTextAndBacksItUp) {
  // The old version must be overwritten by the save, in the container as well as in the file.
  Container().Version = "0.9";
  ASSERT_TRUE(Save({1, 0, 1}));
  EXPECT_EQ(Container().Version, "1.0.0");
  EXPECT_EQ(ProgressSaveData().Version(), "1.0.0");
  EXPECT_EQ(Read(kData), Protected({1, 0, 1}));
  EXPECT_EQ(Read(kBackup), Read(kData));
  EXPECT_EQ(Load(), FileOperationResult::Succeed);
  EXPECT_EQ(Stars(), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(Container().Version, "1.0.0");
}

TEST_F(SaveDataTest, LoadOutcomesForDamagedAndMissingFiles) {
  const std::string good = Protected({1, 1, 1});
  const std::string other = Protected({0, 0, 1});
  const std::string garbage = "bm90IGEgc2F2ZSBmaWxl";
  struct Case {
    const char* name;
    std::optional<std::string> data, backup;
    FileOperationResult result;
    std::vector<int> stars;
    int loadErrors;
    std::optional<std::string> dataAfter;
    Strings kept;  // contents set aside by the load
  };
  // With an unreadable data file, the backup decides what happens. If there is one, its content
  // takes the data file's place and the old content is set aside, even when the backup proves
  // unreadable too: "both garbage" ends with the backup's text in the data file and two errors
  // logged. If there is none, the data file stays where it is and nothing is set aside.
  const Case cases[] = {
      {"nothing", std::nullopt, std::nullopt, FileOperationResult::NoData, {}, 0, std::nullopt, {}},
      {"no data file", std::nullopt, good, FileOperationResult::Succeed, {1, 1, 1}, 0, good, {}},
      {"garbage data file",
       garbage,
       good,
       FileOperationResult::Succeed,
       {1, 1, 1},
       1,
       good,
       {garbage}},
      {"garbage, no backup",
       garbage,
       std::nullopt,
       FileOperationResult::Failed,
       {},
       1,
       garbage,
       {}},
      {"both garbage",
       "bm90IGEgc2F2ZQ==",
       garbage,
       FileOperationResult::Failed,
       {},
       2,
       garbage,
       {"bm90IGEgc2F2ZQ=="}},
      // An empty data file would let the next save's backup step replace the good backup.
      {"empty data file", "", good, FileOperationResult::Succeed, {1, 1, 1}, 1, good, {}},
      {"empty data file alone", "", std::nullopt, FileOperationResult::Succeed, {}, 0, "", {}},
      {"trailing line break",
       other + "\r\n",
       good,
       FileOperationResult::Succeed,
       {0, 0, 1},
       0,
       other + "\r\n",
       {}},
      {"good data file", other, good, FileOperationResult::Succeed, {0, 0, 1}, 0, other, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearData();
    Plant(kData, c.data);
    Plant(kBackup, c.backup);
    // The log runs on through all cases, so the errors of one load are the difference between two
    // counts.
    const int before = Count("Unable to load data! --> ");
    EXPECT_EQ(Load(), c.result);
    EXPECT_EQ(Stars(), c.stars);
    EXPECT_EQ(Count("Unable to load data! --> ") - before, c.loadErrors);
    EXPECT_EQ(Read(kData), c.dataAfter);
    EXPECT_EQ(Read(kBackup), c.backup) << "a load never changes the backup";
    EXPECT_EQ(SetAside(), c.kept);
  }
}

// After a load that failed, the first save starts over but keeps both unreadable files.
TEST_F(SaveDataTest, TheFirstSaveAfterAFailedLoadKeepsTheUnreadableFilesAside) {
  struct Case {
    const char* name;
    std::optional<std::string> data, backup;
    Strings kept;
  };
  const std::string wrongKey = "U2FsdGVkX1+c2VjcmV0IHByb2dyZXNz";
  const Case cases[] = {
      {"both garbage", "ZGFtYWdlZA==", "b2xkZXI=", {"ZGFtYWdlZA==", "b2xkZXI="}},
      {"garbage, no backup", "ZGFtYWdlZA==", std::nullopt, {"ZGFtYWdlZA=="}},
      {"another pass phrase", wrongKey, wrongKey, {wrongKey, wrongKey}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearData();
    Plant(kData, c.data);
    Plant(kBackup, c.backup);
    // The failed load comes first because it is what makes the next save set the old files aside
    // before writing.
    ASSERT_EQ(Load(), FileOperationResult::Failed);
    ASSERT_TRUE(Save({1}));
    EXPECT_EQ(Read(kData), Protected({1}));
    EXPECT_EQ(Read(kBackup), Protected({1}));
    Strings kept = SetAside();
    // The copies come in the order of their file names, which need not be data first and backup
    // second, so both lists are sorted before comparing.
    std::sort(kept.begin(), kept.end());
    Strings expected = c.kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
    EXPECT_TRUE(log_.Has("The save could not be read and starts over; kept the files as "));
    // The files now hold a readable save, so a second save has nothing to set aside and the number
    // of copies must not grow.
    ASSERT_TRUE(Save({1, 1}));
    EXPECT_EQ(SetAside().size(), c.kept.size()) << "only the first save sets files aside";
  }
}

TEST_F(SaveDataTest, OnlyTheNewestUnreadableCopiesAreKept) {
  // Each round plants different texts in both files, so the copies can be told apart and six
  // rounds produce more of them than are kept.
  for (int round = 0; round < 6; ++round) {
    Plant(kData, "cm91bmQ" + std::string(1, static_cast<char>('A' + round)));
    Plant(kBackup, "b2xk" + std::to_string(round));
    ASSERT_EQ(Load(), FileOperationResult::Failed);
    ASSERT_TRUE(Save({round}));
  }
  const Strings kept = SetAside();
  EXPECT_EQ(kept.size(), static_cast<size_t>(UnreadableSaveFiles::kKeptCopies));
  // The last round is 5, and 'A' + 5 gives 'F', so this is the data file text planted last.
  EXPECT_NE(std::find(kept.begin(), kept.end(), "cm91bmQF"), kept.end()) << "the newest stays";
}

// The copies of a restore may fail; the backup is still read, and the damaged data file goes
// aside before the next save replaces it.
TEST_F(SaveDataTest, ARestoreThatFailsStillLoadsTheBackupAndKeepsTheDamagedFile) {
  Plant(kData, "bm90IGEgc2F2ZSBmaWxl");
  Plant(kBackup, Protected({1}));
  // Only the next file creation fails, which hits the restore. The load then has to take the stars
  // from the backup while the damaged data file stays in place.
  files_.FailNext(FaultInjectingFileSystem::Step::Create);
  EXPECT_EQ(Load(), FileOperationResult::Succeed);
  EXPECT_EQ(Stars(), (std::vector<int>{1}));
  EXPECT_EQ(Read(kData), "bm90IGEgc2F2ZSBmaWxl");
  EXPECT_EQ(Read(kBackup), Protected({1})) << "the backup is kept";
  EXPECT_TRUE(SetAside().empty());
  // This save finds the damaged file still in place and has to move it aside before writing its
  // own text.
  ASSERT_TRUE(Save({1, 1}));
  EXPECT_EQ(SetAside(), Strings{"bm90IGEgc2F2ZSBmaWxl"});
  EXPECT_EQ(Read(kData), Protected({1, 1}));
  EXPECT_EQ(Read(kBackup), Protected({1, 1}));
}

TEST_F(SaveDataTest, AFailedWriteAnswersFalseWithoutABackupAndAFailedBackupStillTrue) {
  ASSERT_TRUE(Save({1}));
  // The rename is the step that puts the new data file in place. When it fails, the old data file
  // stands, and the backup step must not run.
  files_.FailNext(FaultInjectingFileSystem::Step::Rename);
  EXPECT_FALSE(Save({1, 1}));
  EXPECT_TRUE(log_.Has("Unable to save data --> injected failure"));
  EXPECT_EQ(Read(kData), Protected({1}));
  EXPECT_EQ(Read(kBackup), Protected({1}));

  const int writeSteps = 6;  // create, append, sync, close, rename, sync of the folder
  // Six steps succeed, enough to write the data file, and the fault then hits the backup. The save
  // still answers true because the new data is on disk; the backup keeps the one-star save.
  files_.FailAfter(writeSteps);
  EXPECT_TRUE(Save({1, 1, 1}));
  EXPECT_TRUE(log_.Has("BackupData --> Unable to backup local save data! --> injected failure"));
  EXPECT_TRUE(log_.Has("Backup failed!"));
  EXPECT_EQ(Read(kData), Protected({1, 1, 1}));
  EXPECT_EQ(Read(kBackup), Protected({1}));
}

TEST_F(SaveDataTest, SavesStartedTogetherLeaveTheLaterText) {
  std::vector<async::Task<bool>> saves;
  // No frame runs between the starts, so the saves overlap while the container keeps changing. The
  // one started last, with twenty stars, must be what both files hold, although each of the saves
  // answers true.
  for (int i = 1; i <= 20; ++i) {
    Container().stars.assign(i, 1);
    saves.push_back(ProgressSaveData::SaveAsync());
  }
  for (auto& save : saves) EXPECT_TRUE(Await(save));
  EXPECT_EQ(Read(kData), Protected(std::vector<int>(20, 1)));
  EXPECT_EQ(Read(kBackup), Read(kData));
}

// Each save's copy is made over the one an earlier save handed back: nothing of it may linger.
TEST_F(SaveDataTest, EachSaveOneAfterAnotherWritesOnlyTheContainerAsItWasThen) {
  Container().notes = {"a", "b"};
  ASSERT_TRUE(Save({1, 1, 1, 1}));
  // The first save is the largest, with notes and four stars. The shorter ones after it, including
  // one with no stars, would show anything left over from it.
  Container().notes.clear();
  for (const std::vector<int>& stars : {std::vector<int>{0}, {}, {1, 0, 1, 0, 1}}) {
    ASSERT_TRUE(Save(stars));
    EXPECT_EQ(Read(kData), Protected(stars));
    EXPECT_EQ(Read(kBackup), Read(kData));
    EXPECT_EQ(Stars(), stars);
  }
}

// A save cut off at any step, followed by a crash, leaves the previous save or the new one.
TEST_F(SaveDataTest, ASaveCutOffAtAnyStepLeavesTheLastOrThePreviousSave) {
  // The data file's write takes six steps, as counted above, so 0 to 5 cut that write short and
  // higher numbers let it finish and fail later or not at all.
  for (int step = 0; step < 14; ++step) {
    SCOPED_TRACE("failing step " + std::to_string(step));
    files_.ClearFaults();
    // A complete save puts the one-star text in both files again, so each round has just two
    // permitted outcomes.
    ASSERT_TRUE(Save({1}));
    files_.FailAfter(step);
    // The answer depends on which step fails, so it is not checked; only what a later load finds
    // matters.
    Save({1, 1});
    files_.Crash();
    // The load has to run without faults, or its own failure could be mistaken for damage left by
    // the save.
    files_.ClearFaults();
    EXPECT_EQ(Load(), FileOperationResult::Succeed);
    EXPECT_TRUE(Stars() == (std::vector<int>{1}) || Stars() == (std::vector<int>{1, 1}));
    // The backup is checked by itself because a successful load could hide a torn one.
    EXPECT_TRUE(Read(kBackup) == Protected({1}) || Read(kBackup) == Protected({1, 1}));
  }
}

}  // namespace

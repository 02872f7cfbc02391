/*
 * Checks the wall clock, the random source and resource lookup through their public calls. The
 * clock tests parse text or step frames, so time moves with the frames and not with the machine.
 * Random keeps static state shared by the process, so each of its tests seeds it or installs a
 * source before drawing. The resource tests write files and read them back by a path without its
 * extension; reading ahead and the default root need real files, the others use a file system
 * object of their own.
 */
#include <unistd.h>

#include <filesystem>
#include <set>

#include "async/Clock.h"
#include "engine/FaultInjectingFileSystem.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/WallClock.h"
#include "tests/support/EngineTest.h"

namespace enginetest {
namespace {

using engine::WallClock;
using namespace std::chrono;
using testsupport::EngineTest;
using testsupport::LogCatcher;

TEST(WallClockTest, ParsesDateTimesWithZones) {
  struct Case {
    const char* text;
    const char* utc;
    int offsetMinutes;
  };
  // The offset is taken off to reach UTC: 15:30 at +03:30 is 210 minutes ahead and gives 12:00,
  // while midnight at -01:00 gives 01:00 and loses its half second in the formatted text. A text
  // without a zone counts as UTC and may leave out its seconds.
  for (auto c : {Case{"2024-05-01T12:00:00Z", "2024-05-01T12:00:00Z", 0},
                 Case{"2024-05-01T15:30:00+03:30", "2024-05-01T12:00:00Z", 210},
                 Case{"2024-02-29 23:59", "2024-02-29T23:59:00Z", 0},
                 Case{"2024-01-01T00:00:00.5-01:00", "2024-01-01T01:00:00Z", -60}}) {
    auto instant = WallClock::Parse(c.text);
    ASSERT_TRUE(instant) << c.text;
    EXPECT_EQ(WallClock::FormatUtc(instant->utc), c.utc) << c.text;
    EXPECT_EQ(instant->offset.count(), c.offsetMinutes) << c.text;
  }
  // 29 February is refused for 2023 but accepted for 2024 above, so the day is checked against its
  // month and year; the last text shows that letters left over after a date are refused too.
  for (const char* bad : {"2023-02-29T00:00:00Z", "2024-05-01T25:00", "yesterday", "2024-05-01X"}) {
    EXPECT_FALSE(WallClock::Parse(bad)) << bad;
  }
}

class VirtualClocksTest : public EngineTest {};

TEST_F(VirtualClocksTest, WallClockAndTaskClockFollowTheFrames) {
  auto start = WallClock::Parse("2024-05-01T23:59:59+02:00");
  engine_.Wall().Set(start->utc, start->offset);
  auto delay = engine_.TaskClock().Delay(seconds(2));
  // Sixty frames make one second, so the delay of two seconds is half done here. The start is
  // 21:59:59 UTC; 120 frames later it is 22:00:01, and the local reading, two hours ahead, has
  // passed midnight.
  Frame(60);
  EXPECT_FALSE(delay.IsDone());
  Frame(60);
  EXPECT_TRUE(delay.IsDone());
  EXPECT_EQ(WallClock::FormatUtc(engine_.Wall().UtcNow()), "2024-05-01T22:00:01Z");
  EXPECT_EQ(WallClock::FormatUtc(engine_.Wall().LocalNow()), "2024-05-02T00:00:01Z");
}

TEST(RandomTest, SeededRunsRepeatAndRangesHoldTheirBounds) {
  engine::Random::Seed(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(engine::Random::Range(0, 1000));
  engine::Random::Seed(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(engine::Random::Range(0, 1000), first[i]);
  // The upper bound of a whole-number range is left out, so -2 to 3 yields five values, and 2000
  // draws are plenty to meet each one. Value, by contrast, may reach 1.
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = engine::Random::Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
    float f = engine::Random::Value();
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
}

TEST(RandomTest, ARunOfValuesIsWhatAsManyCallsGive) {
  engine::Random::Seed(9);
  std::vector<float> one(50);
  // Single draws from seed 9 are the reference; seeding again with 9 starts the run from the same
  // state, and the floats are compared exactly.
  for (float& v : one) v = engine::Random::Value();
  engine::Random::Seed(9);
  std::vector<float> run(50);
  engine::Random::Values(run);
  EXPECT_EQ(run, one);
  const float next = engine::Random::Value();
  engine::Random::Seed(9);
  engine::Random::Values(run);
  EXPECT_EQ(engine::Random::Value(), next) << "the run leaves the source where the calls would";
}

class Scripted : public engine::RandomSource {
 public:
  double Value() override { return 1.0; }
  int Range(int min, int) override { return min; }
};

TEST(RandomTest, AScriptedSourceTakesOver) {
  engine::Random::SetSource(std::make_unique<Scripted>());
  EXPECT_EQ(engine::Random::Value(), 1.0f) << "1 itself is possible";
  // A range of floats is scaled from Value and includes its upper end: 2 + 1.0 * (4 - 2) = 4.
  EXPECT_EQ(engine::Random::Range(2.0f, 4.0f), 4.0f);
  // The source is static, so a script left in place would answer the draws of later tests.
  engine::Random::SetSource(nullptr);
}

TEST(ResourcesTest, PathsNameFilesWithoutTheirExtension) {
  LogCatcher log;
  engine::FaultInjectingFileSystem fs;
  fs.CreateDirs("assets/StreamingAssets");
  fs.WriteFileAtomically("assets/StreamingAssets/stories_en.json", "[1]");
  fs.WriteFileAtomically("assets/StreamingAssets/notes.txt", "hello");
  engine::Resources resources(fs, "assets");
  EXPECT_EQ(resources.LoadText("StreamingAssets/stories_en"), "[1]");
  EXPECT_EQ(resources.LoadText("StreamingAssets/notes"), "hello");
  EXPECT_EQ(resources.LoadText("StreamingAssets/absent"), "");
  // Extensions are tried in the order given: there is no notes.png, so the .txt is found.
  EXPECT_EQ(resources.Locate("StreamingAssets/notes", {".png", ".txt"}),
            "assets/StreamingAssets/notes.txt");
  // Joining an empty root with a slash would lead to this very file, so an empty answer shows that
  // the lookup stops before any path is made.
  fs.CreateDirs("/StreamingAssets");
  fs.WriteFileAtomically("/StreamingAssets/notes.txt", "outside");
  EXPECT_EQ(engine::Resources(fs, "").LoadText("StreamingAssets/notes"), "")
      << "no root finds nothing";
}

// A reader of headers gets the first bytes and the whole size; a missing file is silent, a file
// that cannot be read is logged as a whole read logs it.
TEST(ResourcesTest, AHeadIsTheFilesFirstBytesAndItsWholeSize) {
  LogCatcher log;
  engine::FaultInjectingFileSystem fs;
  fs.CreateDirs("assets/Sprites");
  fs.WriteFileAtomically("assets/Sprites/a.png", "0123456789");
  engine::Resources resources(fs, "assets");
  std::string file;
  size_t size = 0;
  EXPECT_EQ(resources.LoadHead("Sprites/a", ".png", 4, file, size), "0123");
  EXPECT_EQ(file, "assets/Sprites/a.png");
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(resources.LoadHead("Sprites/a", ".png", 40, file, size), "0123456789");
  EXPECT_EQ(resources.LoadHead("Sprites/b", ".png", 4, file, size), "");
  EXPECT_EQ(file, "");
  EXPECT_TRUE(log.Lines().empty()) << "a missing file is no fault";
  // Only the next read fails. The file name and size filled by the earlier calls must be cleared,
  // or a caller would take them for this call's answer.
  fs.FailNext(engine::FaultInjectingFileSystem::Step::Read);
  EXPECT_EQ(resources.LoadHead("Sprites/a", ".png", 4, file, size), "");
  EXPECT_EQ(file, "");
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines().front().find("Resource could not be read"), std::string::npos);
  EXPECT_EQ(engine::Resources(fs, "").LoadHead("Sprites/a", ".png", 4, file, size), "");
  EXPECT_EQ(file, "");
}

// The default root is the nearest assets folder above the program itself.
TEST(ResourcesTest, TheDefaultRootIsTheAssetsFolderAboveTheProgram) {
  const std::string root = engine::Resources::FindDefaultRoot();
  ASSERT_TRUE(root.ends_with("/assets")) << root;
  EXPECT_TRUE(std::filesystem::is_directory(root)) << root;
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  // Six is the length of "assets"; the slash before it stays, so a sibling folder whose name
  // merely begins alike does not match.
  EXPECT_TRUE(program.starts_with(root.substr(0, root.size() - 6))) << root << " " << program;
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(program).parent_path() / "assets"))
      << "the test program's own folder has none, so the search went up";
}

// Heads read ahead answer for their files until the end, also for a file gone since and in a
// copy of the resources; a file they do not hold, or a longer head, is read as before.
TEST(ResourcesTest, HeadsReadAheadAnswerForTheirFiles) {
  LogCatcher log;
  const auto root =
      std::filesystem::temp_directory_path() / ("vantora-heads-" + std::to_string(getpid()));
  std::filesystem::remove_all(root);
  auto& fs = engine::FileSystem::Real();
  fs.CreateDirs((root / "Sprites/UI").string());
  fs.WriteFileAtomically((root / "Sprites/UI/a.png").string(), "0123456789");
  engine::Resources resources(fs, root.string());
  // Waiting here makes sure the head is held before its file is removed; b.png is written
  // afterwards, so it is not among the held heads.
  resources.ReadHeadsAhead("Sprites", 4).Wait();
  fs.Remove((root / "Sprites/UI/a.png").string());
  fs.WriteFileAtomically((root / "Sprites/b.png").string(), "abcdef");
  std::string file;
  size_t size = 0;
  engine::Resources copy = resources;
  for (engine::Resources* r : {&resources, &copy}) {
    EXPECT_EQ(r->LoadHead("Sprites/UI/a", ".png", 2, file, size), "01");
    EXPECT_EQ(file, (root / "Sprites/UI/a.png").string());
    EXPECT_EQ(size, 10u);
  }
  // Four bytes were read ahead, so five cannot be answered from them and the lookup goes to the
  // disk.
  EXPECT_EQ(resources.LoadHead("Sprites/UI/a", ".png", 5, file, size), "") << "longer: gone";
  EXPECT_EQ(resources.LoadHead("Sprites/b", ".png", 4, file, size), "abcd") << "read now";
  EXPECT_TRUE(log.Lines().empty());
  engine::FaultInjectingFileSystem memory;
  EXPECT_TRUE(engine::Resources(memory, "res").ReadHeadsAhead("Sprites", 4).IsDone())
      << "nothing is read ahead from another file system";
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace enginetest

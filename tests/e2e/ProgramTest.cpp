// Plays the game program headless through its driver, as a player or a test script would.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/E2eSupport.h"

namespace {

struct Result {
  std::string output;
  int exitCode = -1;
};

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() {
    dir_ = std::filesystem::temp_directory_path() /
           ("vantora-e2e-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~ProgramTest() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& text) {
    auto path = dir_ / name;
    std::ofstream(path) << text;
    return path.string();
  }

  // Runs the program with `args` (and `input` on standard input); stdout, plus stderr when asked.
  Result Play(const std::string& args, const std::string& input = "", bool withStderr = false) {
    std::string command = "'";
    for (const std::string& part :
         {std::string(VANTORA_PROGRAM), std::string("' --data-dir '"), (dir_ / "data").string(),
          std::string("' "), args, std::string(" < '"), Write("stdin.txt", input),
          std::string(withStderr ? "' 2>&1" : "' 2>/dev/null")}) {
      command += part;
    }
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      result.output.append(buffer, n);
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }

  std::filesystem::path dir_;
};

// A first start: the town's first run ends with the welcome bubble on house 0's frame, whose tap
// opens the story-start popup; the back key accepts it and the life opens.
TEST_F(ProgramTest, AScriptOpensAHouseAndChecksTheGameplayScreen) {
  auto script = Write("play.txt",
                      "advance 10\n"
                      "expect Town/Menu/Map/Content/Frame1/Name \"Tutankhamun's Flute\"\n"
                      "tap Popups/TutorialWelcome/Frame0\n"
                      "advance 1\n"
                      "expect Popups/PopupGameStartVezi/Panel/Slide1/Text "
                      "\"This is Vezi, the mayor of Tarvoville.\"\n"
                      "back\n"
                      "advance 3\n"
                      "expect Town/GamePlay/MainContainer/Name Vezi\n"
                      "expect Town/GamePlay/MainContainer/Turn/Title \"TURNS:\"\n"
                      "dump\n");
  auto result = Play("--headless --seed 7 --script '" + script + "'");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output.substr(0, 27), "ok\nok\nok\nok\nok\nok\nok\nok\nok\n");
  for (const char* line : {"    MainContainer\n", "      Choice0 #button\n",
                           "      Refresh #button\n", "        Value \"22\"\n"}) {
    EXPECT_NE(result.output.find(line), std::string::npos) << line;
  }
  EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "vantora.log"));
}

TEST_F(ProgramTest, AScriptLineThatNamesNoObjectStopsTheRun) {
  auto script = Write("bad.txt", "tap Town/NoSuchButton\ndump\n");
  auto result = Play("--headless --script '" + script + "'");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, "error: no object at \"Town/NoSuchButton\"\n");
}

TEST_F(ProgramTest, StandardInputIsAnsweredLineByLine) {
  auto result =
      Play("--headless", "tap Town/Menu/Map\nadvance 10\ntap Popups/TutorialWelcome/Frame0\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "error: nothing at \"Town/Menu/Map\" takes a tap\nok\nok\n");
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ProgramTest, AFirstStartWritesBothSaveFilesAndTheirBackups) {
  auto saveFile = [this](const char* name, const char* extension) {
    return FileText((dir_ / "data" / name).replace_extension(extension));
  };
  auto first = Play("--headless", "quit\n");
  EXPECT_EQ(first.exitCode, 0);
  const std::string houses = saveFile("HousesSaveData", ".dat");
  const std::string progress = saveFile("GameProgressSaveData", ".dat");
  EXPECT_FALSE(houses.empty());
  EXPECT_FALSE(progress.empty());
  EXPECT_EQ(saveFile("HousesSaveData", ".bkp"), houses);
  EXPECT_EQ(saveFile("GameProgressSaveData", ".bkp"), progress);
  // A later start finds its houses and table whole and writes nothing.
  Play("--headless", "frames 5\n");
  EXPECT_EQ(saveFile("HousesSaveData", ".dat"), houses);
  EXPECT_EQ(saveFile("GameProgressSaveData", ".dat"), progress);
  // Under another pass phrase the files cannot be read: the start is a first start again.
  Play("--headless --set save_pass_phrase=AnotherPhrase1234567", "quit\n");
  EXPECT_NE(saveFile("HousesSaveData", ".dat"), houses);
}

TEST_F(ProgramTest, BadFlagsStopWithAMessage) {
  for (std::string args : {"--headless --bogus", "--headless --seed many", "--headless --script",
                           "--headless --script /no/such/file", "--after 2",
                           "--screenshot x.png --after soon", "--headless --screenshot x.png"}) {
    auto result = Play(args, "", true);
    EXPECT_EQ(result.exitCode, 2) << args;
    EXPECT_NE(result.output.find("vantora: "), std::string::npos) << args;
  }
  auto help = Play("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--script FILE"), std::string::npos);
  EXPECT_NE(help.output.find("save_pass_phrase = \"\""), std::string::npos)
      << "the built-in pass phrase is not shown";
}

TEST_F(ProgramTest, AScreenshotShowsTheTownMapWithItsFrames) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string shot = (dir_ / "shot.png").string(), again = (dir_ / "again.png").string();
  auto result = Play("--screenshot '" + shot + "' --after 0.5", "", true);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // House 0's frame in the middle in its character's colour, the road below it, and house 1's
  // frame above on the left, locked: dark, not in its colour.
  for (auto [x, y] : {std::pair{190, 420}, {350, 420}}) {
    EXPECT_EQ(e2etest::PixelOf(shot, x, y), "#F97D83") << x << "," << y;
  }
  EXPECT_EQ(e2etest::PixelOf(shot, 270, 700), "#E8D9B0");
  EXPECT_EQ(e2etest::PixelOf(shot, 60, 150), "#4E4C5F");
  // Another first start draws the same picture.
  std::filesystem::remove_all(dir_ / "data");
  EXPECT_EQ(Play("--screenshot '" + again + "' --after 0.5").exitCode, 0);
  std::ifstream a(shot, std::ios::binary), b(again, std::ios::binary);
  std::string first((std::istreambuf_iterator<char>(a)), {}),
      second((std::istreambuf_iterator<char>(b)), {});
  EXPECT_TRUE(first == second) << "frames are byte-identical";
}

}  // namespace

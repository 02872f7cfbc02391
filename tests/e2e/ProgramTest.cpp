// Plays the game program headless through its driver, as a player or a test script would.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "tests/e2e/E2eSupport.h"

namespace e2etest {
namespace {

// A first start: after the splash and the intro, the town's first run ends with the welcome
// bubble on house 0's frame, whose tap opens the story-start popup; the back key accepts it and
// the life opens.
TEST_F(ProgramTest, AScriptOpensAHouseAndChecksTheGameplayScreen) {
  auto script =
      Write("play.txt", kFirstStartToTheWelcome +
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
  std::string fifteenOks;
  for (int i = 0; i < 15; ++i) fifteenOks += "ok\n";
  EXPECT_EQ(result.output.substr(0, fifteenOks.size()), fifteenOks);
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
      Play("--headless", "advance 4\ntap Town/Menu/Map\ntap Popups/PopupIntro/Text1/Next\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "ok\nerror: nothing at \"Town/Menu/Map\" takes a tap\nok\n");
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ProgramTest, AFirstStartWritesBothSaveFilesAndTheirBackups) {
  auto saveFile = [this](const char* name, const char* extension) {
    return FileText((dir_ / "data" / name).replace_extension(extension));
  };
  auto first = Play("--headless", "until-idle\ndump\nquit\n");
  EXPECT_EQ(first.exitCode, 0);
  // The developer test panel is in the scene and hides itself.
  EXPECT_NE(first.output.find("\nTestManager\n"), std::string::npos) << first.output;
  EXPECT_EQ(first.output.find("TestBG"), std::string::npos);
  EXPECT_EQ(first.output.find("PanelFakeBanner"), std::string::npos);
  const std::string houses = saveFile("HousesSaveData", ".dat");
  const std::string progress = saveFile("GameProgressSaveData", ".dat");
  EXPECT_FALSE(houses.empty());
  EXPECT_FALSE(progress.empty());
  EXPECT_EQ(saveFile("HousesSaveData", ".bkp"), houses);
  EXPECT_EQ(saveFile("GameProgressSaveData", ".bkp"), progress);
  // A later start finds its houses and table whole and writes nothing.
  Play("--headless", "until-idle\n");
  EXPECT_EQ(saveFile("HousesSaveData", ".dat"), houses);
  EXPECT_EQ(saveFile("GameProgressSaveData", ".dat"), progress);
  // Under another pass phrase the files cannot be read: the start is a first start again, and
  // the files it could not read are kept aside.
  Play("--headless --set save_pass_phrase=AnotherPhrase1234567", "until-idle\nquit\n");
  EXPECT_NE(saveFile("HousesSaveData", ".dat"), houses);
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "data")) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("HousesSaveData.") && name.find(".unreadable-") != std::string::npos) {
      EXPECT_EQ(FileText(entry.path()), houses) << name;
      ++kept;
    }
  }
  EXPECT_GE(kept, 1);
}

// Every file of the folder with its content.
std::map<std::string, std::string> FolderContent(const std::filesystem::path& dir) {
  std::map<std::string, std::string> content;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) {
      content[entry.path().lexically_relative(dir).string()] = FileText(entry.path());
    }
  }
  return content;
}

TEST_F(ProgramTest, ASecondGameOnTheSameDataDirectoryIsRefusedAndTouchesNothing) {
  // A write that a killed run cut short left its temporary file.
  std::filesystem::create_directories(dir_ / "data");
  std::ofstream(dir_ / "data" / "HousesSaveData.dat.tmp-99-1") << "half a save";
  // The first game waits for driver commands on its standard input.
  const std::string command = std::string("'") + VANTORA_PROGRAM + "' --headless --data-dir '" +
                              (dir_ / "data").string() + "' > '" + (dir_ / "first.txt").string() +
                              "' 2>/dev/null";
  FILE* first = popen(command.c_str(), "w");
  ASSERT_TRUE(first);
  std::fputs("until-idle\n", first);
  std::fflush(first);
  for (int i = 0; i < 3000 && FileText(dir_ / "first.txt").find("ok") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(FileText(dir_ / "first.txt").find("ok"), std::string::npos);
  const auto before = FolderContent(dir_ / "data");
  ASSERT_TRUE(before.contains("HousesSaveData.dat"));
  EXPECT_FALSE(before.contains("HousesSaveData.dat.tmp-99-1")) << "removed at start-up";

  const Result second = Play("--headless", "until-idle\nquit\n", true);
  EXPECT_NE(second.exitCode, 0);
  EXPECT_NE(second.output.find("another game is already running on the data directory"),
            std::string::npos)
      << second.output;
  EXPECT_EQ(FolderContent(dir_ / "data"), before);

  std::fputs("quit\n", first);
  EXPECT_EQ(WEXITSTATUS(pclose(first)), 0);
  // Once the first has ended, the folder is free again.
  EXPECT_EQ(Play("--headless", "until-idle\nquit\n").exitCode, 0);
}

TEST_F(ProgramTest, BackKeysAfterAQueuedResultReachEveryStatBar) {
  // The first life's pick queues its result behind the tutorial bubble; backing out drops it.
  const std::string output =
      RunProgram(dir_ / "data", dir_,
                 kFirstStartToTheWelcome +
                     "tap Popups/TutorialWelcome/Frame0\nback\nadvance 3\nback\nadvance 0.60\n"
                     "tap Town/GamePlay/MainContainer/Choice3\nadvance 0.60\n"
                     "tap Popups/TutorialFirstFrame/Frame0\nadvance 1.70\nback\n",
                 "--seed 1");
  EXPECT_EQ(output.find("error:"), std::string::npos) << output;
}

TEST_F(ProgramTest, BadFlagsStopWithAMessage) {
  for (std::string args :
       {"--headless --bogus", "--headless --seed many", "--headless --script",
        "--headless --script /no/such/file", "--after 2", "--screenshot x.png --after soon",
        "--headless --screenshot x.png", "--headless --set ads_play_seconds=nan",
        "--headless --set consent_seconds=-1", "--headless --set store_start_seconds=1e300"}) {
    auto result = Play(args, "", true);
    EXPECT_EQ(result.exitCode, 2) << args;
    EXPECT_NE(result.output.find("vantora: "), std::string::npos) << args;
  }
  // A settings file's wait that would never end is refused the same way.
  std::filesystem::create_directories(dir_ / "data");
  std::ofstream(dir_ / "data" / "settings.json") << R"({"ads_load_seconds": 1e300})";
  auto file = Play("--headless", "", true);
  EXPECT_EQ(file.exitCode, 2);
  EXPECT_NE(file.output.find("ads_load_seconds must be a number from 0 to 3600"), std::string::npos)
      << file.output;
  std::filesystem::remove(dir_ / "data" / "settings.json");
  auto help = Play("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--script FILE"), std::string::npos);
  EXPECT_NE(help.output.find("save_pass_phrase = \"\""), std::string::npos)
      << "the built-in pass phrase is not shown";
}

// Headless the program loads no window library: a copy of it alone in a folder, without the window
// module, plays to the town (on the project's assets); asked for a window it stops with a message.
TEST_F(ProgramTest, HeadlessLoadsNoWindowLibraryAndNeedsNoWindowModule) {
  const auto alone = dir_ / "alone";
  std::filesystem::create_directories(alone);
  std::filesystem::copy_file(VANTORA_PROGRAM, alone / "vantora");
  const auto run = [&](const std::string& env, const std::string& args) {
    std::string command = env + " '" + (alone / "vantora").string() + "' --data-dir '";
    command += (dir_ / "data").string() + "' --resources '" VANTORA_ASSETS_DIR "' " + args + " < '";
    command += Write("stdin.txt", "advance 3.5\nframes 1\ndump\n") + "' 2>'";
    command += (dir_ / "stderr.txt").string() + "'";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output += FileText(dir_ / "stderr.txt");
    return result;
  };
  // The dynamic loader names every library it loads.
  Result headless = run("LD_DEBUG=files", "--headless");
  EXPECT_EQ(headless.exitCode, 0) << headless.output;
  EXPECT_NE(headless.output.find("\nTown\n"), std::string::npos) << headless.output;
  EXPECT_NE(headless.output.find("file=libfreetype"), std::string::npos) << "LD_DEBUG names files";
  for (const char* library : {"libSDL2", "libSDL2_ttf", "libSDL2_image", "libpulse", "libX11",
                              "libwayland", "vantora-window"}) {
    EXPECT_EQ(headless.output.find(std::string("file=") + library), std::string::npos) << library;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Result window = run("", "--screenshot '" + (dir_ / "shot.png").string() + "'");
  EXPECT_EQ(window.exitCode, 1);
  EXPECT_NE(window.output.find("No window: the window module cannot be loaded"), std::string::npos)
      << window.output;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "shot.png"));
}

TEST_F(ProgramTest, AScreenshotShowsTheTownMapWithItsFrames) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string shot = (dir_ / "shot.png").string(), again = (dir_ / "again.png").string();
  // What the saves decide (the town objects' star counts, the opening chain) shows once the data
  // manager is ready, at a frame that depends on the machine's speed: the picture is taken well
  // after. Without the welcome bubble's key the frames do not float, which they would from then.
  IntroductionsSeen(false);
  auto result = Play("--screenshot '" + shot + "' --after 8", "", true);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // House 0's frame in the middle in its character's colour, the road below it, and house 1's
  // frame above on the left, locked: dark, not in its colour.
  for (auto [x, y] : {std::pair{190, 420}, {350, 420}}) {
    EXPECT_EQ(PixelOf(shot, x, y), "#F97D83") << x << "," << y;
  }
  EXPECT_EQ(PixelOf(shot, 270, 700), "#E8D9B0");
  EXPECT_EQ(PixelOf(shot, 60, 150), "#4E4C5F");
  // Another such start draws the same picture.
  std::filesystem::remove_all(dir_ / "data");
  IntroductionsSeen(false);
  EXPECT_EQ(Play("--screenshot '" + again + "' --after 8").exitCode, 0);
  std::ifstream a(shot, std::ios::binary), b(again, std::ios::binary);
  std::string first((std::istreambuf_iterator<char>(a)), {}),
      second((std::istreambuf_iterator<char>(b)), {});
  EXPECT_TRUE(first == second) << "frames are byte-identical";
}

}  // namespace
}  // namespace e2etest

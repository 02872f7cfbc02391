// The game program and the backend: the real program, driven headless line by line, against the
// stand-in backend program on a free port, and with no backend to reach at all.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/ChildProgram.h"
#include "tests/e2e/E2eSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

using e2etest::Child;

class BackendE2ETest : public e2etest::ProgramTest {
 protected:
  // The program headless on its own data, every backend host at `origin`.
  std::unique_ptr<Child> StartGame(const std::string& origin) {
    std::vector<std::string> argv{VANTORA_PROGRAM, "--headless", "--data-dir",
                                  (dir_ / "data").string()};
    for (const char* host : {"user", "activity", "config", "crosspromotion", "level", "tournament",
                             "identity", "tournament_notification"}) {
      argv.push_back("--set");
      argv.push_back(std::string("backend_") + host + "_host=" + origin);
    }
    return std::make_unique<Child>(argv);
  }

  // Runs one driver command; its answer's last line ("ok" or "error: ...").
  static std::string Do(Child& game, const std::string& command) { return game.Do(command); }

  std::vector<std::string> LogLines() {
    std::ifstream in(dir_ / "data" / "vantora.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  size_t LogLinesWith(const std::string& part) {
    size_t count = 0;
    for (const std::string& line : LogLines()) count += line.find(part) != std::string::npos;
    return count;
  }
};

TEST_F(BackendE2ETest, TheLaunchOfTheGameReachesTheBackend) {
  Child server({VANTORA_DEVSERVER, "--port", "0", "--verbose"});
  const auto start = Clock::now() + std::chrono::seconds(10);
  auto banner = server.ReadLine(start);
  ASSERT_TRUE(banner.has_value());
  const size_t at = banner->find("http://127.0.0.1:");
  ASSERT_NE(at, std::string::npos) << *banner;
  const std::string origin = banner->substr(at, banner->find(' ', at) - at);

  auto game = StartGame(origin);
  ASSERT_EQ(Do(*game, "advance 1"), "ok");
  // The server's exchange log, read while the game plays on.
  std::vector<std::string> exchanges;
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  auto launched = [&exchanges] {
    for (const std::string& line : exchanges)
      if (line.find("[CrossPromotionRestControllerV2Api.Launch]") != std::string::npos) return true;
    return false;
  };
  while (!launched() && Clock::now() < deadline) {
    ASSERT_EQ(Do(*game, "frames 5"), "ok");
    while (auto line = server.ReadLine(Clock::now() + std::chrono::milliseconds(20)))
      exchanges.push_back(*line);
  }
  EXPECT_TRUE(launched());
  ASSERT_EQ(Do(*game, "quit"), "ok");
  game->CloseInput();
  EXPECT_EQ(game->Wait(), 0);
  EXPECT_EQ(LogLinesWith("Authenticated : True"), 1u);
  EXPECT_EQ(LogLinesWith("[error]"), 0u);
  // The user was made for the device before the launch was reported with its token.
  size_t create = exchanges.size(), launch = exchanges.size();
  for (size_t i = 0; i < exchanges.size(); ++i) {
    if (exchanges[i].find("[UserRestControllerApi.Create]") != std::string::npos) create = i;
    if (exchanges[i].find("[CrossPromotionRestControllerV2Api.Launch]") != std::string::npos) {
      launch = i;
      EXPECT_NE(exchanges[i].find("-> 200"), std::string::npos) << exchanges[i];
    }
  }
  EXPECT_LT(create, launch);
}

TEST_F(BackendE2ETest, WithNoBackendToReachTheGameStartsAndPlays) {
  // Nothing listens on port 1.
  auto game = StartGame("http://127.0.0.1:1");
  // After the intro, the first run's welcome bubble leads into the first house's life.
  std::istringstream intro(e2etest::kFirstStartToTheWelcome);
  for (std::string line; std::getline(intro, line);) EXPECT_EQ(Do(*game, line), "ok") << line;
  EXPECT_EQ(Do(*game, "tap Popups/TutorialWelcome/Frame0"), "ok");
  EXPECT_EQ(Do(*game, "advance 1"), "ok");
  EXPECT_EQ(Do(*game, "back"), "ok");
  EXPECT_EQ(Do(*game, "advance 3"), "ok");
  EXPECT_EQ(Do(*game, "expect Town/GamePlay/MainContainer/Name Vezi"), "ok");
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (LogLinesWith("Authenticated : ") == 0 && Clock::now() < deadline) {
    ASSERT_EQ(Do(*game, "frames 5"), "ok");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(Do(*game, "quit"), "ok");
  game->CloseInput();
  EXPECT_EQ(game->Wait(), 0);
  EXPECT_EQ(LogLinesWith("Authenticated : False"), 1u);
  // One line tells of the backend that cannot be reached.
  EXPECT_EQ(LogLinesWith("[error]"), 1u);
  EXPECT_EQ(LogLinesWith("[error] Anonymous Login Error: "), 1u);
}

}  // namespace

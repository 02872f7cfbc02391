// The game program and the backend: the real program, driven headless line by line, against the
// stand-in backend program on a free port, and with no backend to reach at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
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

#include "tests/e2e/E2eSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

// A program run with pipes to its standard input and output; its standard error is dropped.
class Child {
 public:
  explicit Child(const std::vector<std::string>& argv) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      for (int fd : {in[0], in[1], out[0], out[1], null}) close(fd);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }
  ~Child() {
    if (input_ >= 0) close(input_);
    if (output_ >= 0) close(output_);
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGTERM);
      Wait();
    }
  }

  void Send(const std::string& line) {
    const std::string text = line + "\n";
    EXPECT_EQ(write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void CloseInput() {
    close(input_);
    input_ = -1;
  }

  // The next line of output, or none when none comes before `deadline`.
  std::optional<std::string> ReadLine(Clock::time_point deadline) {
    while (true) {
      if (size_t end = buffer_.find('\n'); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd ready{output_, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[4096];
      const ssize_t n = read(output_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

  // The exit code, or -1 when the program did not end normally.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  bool exited_ = false;
  std::string buffer_;
};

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
  static std::string Do(Child& game, const std::string& command) {
    game.Send(command);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (auto line = game.ReadLine(deadline)) {
      if (*line == "ok" || line->rfind("error:", 0) == 0) return *line;
    }
    return "no answer";
  }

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

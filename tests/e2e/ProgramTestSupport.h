// The fixture of the tests that run the game program itself, headless through its driver or in
// the window: a folder of its own per test (the data directory is its "data"), files written
// into it, and runs of the program with their output and exit code.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace e2etest {

// Driver commands of a first start up to the welcome bubble: the splash, the intro's three next
// buttons, the town's first run.
inline const std::string kFirstStartToTheWelcome =
    "until-idle\n"
    "tap Popups/PopupIntro/Text1/Next\n"
    "advance 5\n"
    "tap Popups/PopupIntro/Next3/Next\n"
    "advance 9\n"
    "tap Popups/PopupIntro/Next5/Next\n"
    "advance 12\n";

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

  // The data directory of a player who has seen the intro and the town's first bubbles (without
  // `welcome`, the welcome bubble's key is left out).
  void IntroductionsSeen(bool welcome = true) {
    std::filesystem::create_directories(dir_ / "data");
    std::ofstream(dir_ / "data" / "preferences.json")
        << R"({"version":1,"entries":{"AppfirstInitialized":{"int":1},)"
        << (welcome ? R"("ShowedTutorialWelcome":{"int":1},)" : "")
        << R"("ShowedTutorialFirstFrame":{"int":1}}})";
  }

  std::filesystem::path dir_;
};

}  // namespace e2etest

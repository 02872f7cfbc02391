// What the end-to-end tests share: reading a pixel of a screenshot, running the game program
// headless on a data directory with a script of driver commands, and the fixture of the tests
// that run the program itself (a folder of its own per test, whose "data" is the data directory;
// runs with their output and exit code).
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

namespace e2etest {

// The colour of the pixel at x, y (from the top left) of a PNG, as #RRGGBB; "" when unreadable.
inline std::string PixelOf(const std::string& png, int x, int y) {
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return "";
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  uint32_t p = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
  SDL_FreeSurface(s);
  char code[8];
  std::snprintf(code, sizeof code, "#%06X", p & 0xFFFFFF);
  return code;
}

// Runs the program headless on `dataDir` with `script` (kept in `scriptDir`), the seed 7 and any
// further `flags`; gives its output and expects it to end well.
inline std::string RunProgram(const std::filesystem::path& dataDir,
                              const std::filesystem::path& scriptDir, const std::string& script,
                              const std::string& flags = "") {
  const auto path = scriptDir / "script.txt";
  std::ofstream(path) << script;
  const std::string command = std::string("'") + VANTORA_PROGRAM + "' --headless --data-dir '" +
                              dataDir.string() + "' --seed 7 " + flags + " --script '" +
                              path.string() + "' 2>/dev/null";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0) << output;
  return output;
}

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

  testsupport::TempDir folder_{"vantora-e2e", testsupport::TempDir::Scope::kTest};
  std::filesystem::path dir_{folder_.Path()};
};

}  // namespace e2etest

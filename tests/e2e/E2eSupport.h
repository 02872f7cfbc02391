// What the end-to-end tests share: reading a pixel of a screenshot, and running the game program
// headless on a data directory with a script of driver commands.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace e2etest

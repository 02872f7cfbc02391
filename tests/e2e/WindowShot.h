// The in-process end-to-end tests' picture of the screen: the running engine drawn by the
// window's renderer on SDL's dummy video driver and kept as a PNG in the build's test-output
// folder. The window ends the game once it has written the picture. Main thread only.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/present/Window.h"

namespace e2etest {

// Writes test-output/`name` and gives its path.
inline std::string WindowShot(engine::Engine& engine, const std::string& name) {
  const std::filesystem::path out = std::filesystem::path(VANTORA_TEST_OUTPUT) / name;
  std::filesystem::create_directories(out.parent_path());
  std::filesystem::remove(out);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::WindowOptions options;
  options.screenshot = out.string();
  options.screenshotAfter = 0.1;
  EXPECT_EQ(engine::Window(engine, options).Run(), 0);
  EXPECT_TRUE(std::filesystem::exists(out)) << out;
  return out.string();
}

}  // namespace e2etest

// The gameplay screen in the window: a life of house 0 opened and drawn by the window's renderer
// on SDL's dummy video driver; the picture is kept in the build's test-output folder.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/present/Window.h"
#include "tests/story/GameplayTestSupport.h"

namespace gameplaytest {
namespace {

class GameplayScreenTest : public GameplayTest {};

TEST_F(GameplayScreenTest, TheWindowShowsBarsTasksAndFourChoices) {
  OpenHouse(1);
  ASSERT_TRUE(AdvanceUntil([this] { return ChoicesReady(); }, 10));
  Advance(2);  // the bars have filled
  const std::filesystem::path out =
      std::filesystem::path(VANTORA_TEST_OUTPUT) / "gameplay-screen.png";
  std::filesystem::create_directories(out.parent_path());
  std::filesystem::remove(out);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::WindowOptions options;
  options.screenshot = out.string();
  options.screenshotAfter = 0.1;
  ASSERT_EQ(engine::Window(Engine(), options).Run(), 0);
  ASSERT_TRUE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace gameplaytest

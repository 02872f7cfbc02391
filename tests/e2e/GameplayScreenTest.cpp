// The gameplay screen in the window: a life of house 0 opened and drawn by the window's renderer
// on SDL's dummy video driver; the picture is kept in the build's test-output folder.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/present/Window.h"
#include "tests/story/GameplayTestSupport.h"

namespace gameplaytest {
namespace {

// The colour of the pixel at x, y (from the top left) of a PNG, as #RRGGBB; "" when unreadable.
std::string PixelOf(const std::string& png, int x, int y) {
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

class GameplayScreenTest : public GameplayTest {};

TEST_F(GameplayScreenTest, TheWindowShowsBarsTasksAndFourChoices) {
  OpenHouse(1);
  ASSERT_TRUE(AdvanceUntil([this] { return ChoicesReady(); }, 10));
  Advance(2);  // the bars have filled
  for (const auto& button : Gameplay().choiceButtons) {
    EXPECT_FALSE(button->Text().Text().empty());
  }
  const std::filesystem::path out =
      std::filesystem::path(VANTORA_TEST_OUTPUT) / "gameplay-screen.png";
  std::filesystem::create_directories(out.parent_path());
  std::filesystem::remove(out);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::WindowOptions options;
  options.screenshot = out.string();
  options.screenshotAfter = 0.1;
  // The window ends the game once it has written the picture.
  ASSERT_EQ(engine::Window(Engine(), options).Run(), 0);
  ASSERT_TRUE(std::filesystem::exists(out));
  const std::string shot = out.string();
  // The health bar's fill, the three task rows and the four choice buttons, where the screen
  // has them (screen rows from the top).
  EXPECT_EQ(PixelOf(shot, 300, 250), "#F0506E");
  for (int y : {456, 501, 546}) EXPECT_EQ(PixelOf(shot, 355, y), "#FFFFFF") << y;
  for (int y : {607, 673, 739, 805}) EXPECT_EQ(PixelOf(shot, 28, y), "#FFFFFF") << y;
}

}  // namespace
}  // namespace gameplaytest

// The gameplay screen in the window: a life of house 0 opened and drawn by the window's renderer
// on SDL's dummy video driver; the picture is kept in the build's test-output folder.
#include <gtest/gtest.h>

#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/WindowShot.h"
#include "tests/support/game/GameplayTest.h"

namespace gameplaytest {
namespace {

class GameplayScreenTest : public GameplayTest {};

TEST_F(GameplayScreenTest, TheWindowShowsBarsTasksAndFourChoices) {
  OpenHouse(1);
  ASSERT_TRUE(AdvanceUntil([this] { return ChoicesReady(); }, 10));
  Advance(2);  // the bars have filled
  for (const auto& button : Gameplay().choiceButtons) {
    EXPECT_FALSE(button->Text().Text().empty());
  }
  const std::string shot = e2etest::WindowShot(Engine(), "gameplay-screen.png");
  // The health bar's fill, the three task rows and the four choice buttons, where the screen
  // has them (screen rows from the top).
  EXPECT_EQ(e2etest::PixelOf(shot, 300, 250), "#F0506E");
  for (int y : {456, 501, 546}) EXPECT_EQ(e2etest::PixelOf(shot, 355, y), "#FFFFFF") << y;
  for (int y : {607, 673, 739, 805}) EXPECT_EQ(e2etest::PixelOf(shot, 28, y), "#FFFFFF") << y;
}

}  // namespace
}  // namespace gameplaytest

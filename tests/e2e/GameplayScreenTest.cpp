// The gameplay screen in the window: a life of house 0 opened and drawn by the window's renderer
// on SDL's dummy video driver; the picture is kept in the build's test-output folder.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "platform/ads/AdSdk.h"
#include "services/ads/AdController.h"
#include "story/popups/PopupManager.h"
#include "story/popups/PopupResult.h"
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

// With the banner at the screen's foot the screen and its popups lie above it: the booster row
// with its captions; the result popup, whose album photo is drawn as its picture.
TEST_F(GameplayScreenTest, TheBoosterRowAndItsCaptionsLieAboveTheBanner) {
  Engine();
  platform::ads::AdSdk::SetBannerReady(true);
  OpenHouse(1);
  ASSERT_TRUE(AdvanceUntil([this] { return ChoicesReady(); }, 10));
  Advance(2);
  const float banner = game::AdController::BannerInset();
  ASSERT_GT(banner, 0) << "the banner is shown";
  for (game::BoosterButton* booster :
       {Gameplay().boosterRefreshChoices.Get(), Gameplay().boosterDiscardChoices.Get(),
        Gameplay().boosterHealthPotion.Get(), Gameplay().boosterSkill.Get(),
        Gameplay().boosterAdTurn.Get()}) {
    engine::SceneObject& button = booster->Owner();
    EXPECT_GE(engine::RectTransform::Of(button).WorldRect().y, banner) << button.Name();
    for (size_t i = 0; i < button.ChildCount(); ++i) {
      engine::SceneObject& part = button.Child(i);
      if (!part.ActiveInHierarchy()) continue;
      EXPECT_GE(engine::RectTransform::Of(part).WorldRect().y, banner)
          << button.Name() << "/" << part.Name();
    }
  }
  e2etest::WindowShot(Engine(), "gameplay-screen-banner.png");
}

TEST_F(GameplayScreenTest, AResultsAlbumPhotoIsDrawnAsItsPictureAboveTheBanner) {
  Engine();
  platform::ads::AdSdk::SetBannerReady(true);
  OpenHouse(1);
  ASSERT_TRUE(AdvanceUntil([this] { return ChoicesReady(); }, 10));
  const float banner = game::AdController::BannerInset();
  ASSERT_GT(banner, 0) << "the banner is shown";
  game::ChoiceManager::SelectionResultData data;
  data.popUpText = "A day to remember.";
  data.albumPhotoId0 = 15;
  game::PopupManager::instance()->ShowResultPopup(data, game::PopupManager::PopupType::ChoiceResult,
                                                  Gameplay().dictStatItemsToFrontForPopupManager);
  Advance(1);
  auto* popup = TopPopup()->GetComponent<game::PopupResult>();
  ASSERT_NE(popup, nullptr);
  EXPECT_GE(engine::RectTransform::Of(*popup->panel).WorldRect().y, banner);
  ASSERT_TRUE(popup->transformAlbum->ActiveInHierarchy());
  const engine::Rect photo = engine::RectTransform::Of(*popup->transformAlbum).WorldRect();
  const std::string shot = e2etest::WindowShot(Engine(), "result-album-photo.png");
  // The photo's white frame and its sky, where the picture lies (screen rows from the top).
  const int left = static_cast<int>(photo.x), top = static_cast<int>(960 - photo.MaxY());
  EXPECT_EQ(e2etest::PixelOf(shot, left + 5, top + 100), "#FCFAF5");
  EXPECT_EQ(e2etest::PixelOf(shot, left + 100, top + 16), "#F5C6A8");
}

}  // namespace
}  // namespace gameplaytest

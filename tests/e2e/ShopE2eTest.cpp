// The shop and its neighbours played headless as a player taps: gems bought from the gem
// counter's shop and kept when the program starts again, remove-ads bought during a life with
// the banner and the interstitials it stops, gems for an ad from the popup that leaving the shop
// opens, with and without an ad ready, and the rating prompt at its turn; the shop in the window.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Prefs.h"
#include "foundation/MyUtil.h"
#include "platform/ads/AdSdk.h"
#include "services/ads/PopupRateUs.h"
#include "story/data/DataManagerNEW.h"
#include "story/popups/PopupResult.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/WindowShot.h"
#include "tests/support/game/GameplayTest.h"
#include "town/MenuManagerNEW.h"

namespace gameplaytest {
namespace {

using game::DataManagerNEW;
using platform::ads::AdSdk;

constexpr const char* kCounter = "TopBar/Counters/Gems/Value";
constexpr const char* kShop = "Town/Shop/MainContainer";

class ShopE2eTest : public GameplayTest {
 protected:
  void OpenShop() {
    ASSERT_TRUE(Do("tap TopBar/Counters/Gems"));
    Advance(1.6);
  }
  void Tap(const std::string& inShop) { ASSERT_TRUE(Do("tap " + std::string(kShop) + inShop)); }
  bool AdOnScreen() { return Engine().FindByPath("AdOverlay") != nullptr; }
  bool BannerShown() {
    engine::SceneObject* banner = Engine().FindByPath("AdBanner");
    return banner && banner->ActiveSelf();
  }
  bool CounterShows(int gems) {
    return AdvanceUntil([&] { return TextAt(kCounter) == std::to_string(gems); }, 8);
  }
  // Picks a choice and closes its result popup; true when a result popup was shown.
  bool PlayTurn() {
    if (!AdvanceUntil([this] { return ChoicesReady(); }, 10) || !PickChoice(Thrive)) return false;
    if (!AdvanceUntil([this] { return TopPopup() != nullptr; }, 5)) return false;
    auto* result = TopPopup()->GetComponent<game::PopupResult>();
    if (!result) return false;
    Advance(1.5);
    return Do("tap " + PathOf(result->button->Owner()));
  }
};

TEST_F(ShopE2eTest, GemsBoughtInTheShopRaiseTheCounterAndOutliveARestart) {
  Engine();
  ASSERT_EQ(TextAt(kCounter), "50");
  OpenShop();
  Tap("/Gems/Pack550/Buy");
  Advance(1);
  EXPECT_EQ(TextAt(kCounter), "50") << "the counter waits for the gems to land";
  EXPECT_TRUE(CounterShows(600));
  ASSERT_TRUE(Do("back"));
  Advance(2);

  EndEngine();
  // The program started again on the same files.
  const std::string output = e2etest::RunProgram(
      dataDir_, dir_, std::string("until-idle\nexpect ") + kCounter + " 600\nquit\n");
  EXPECT_EQ(output, "ok\nok\nok\n");
}

TEST_F(ShopE2eTest, RemoveAdsBoughtDuringALifeHidesTheBannerAndStopsTheInterstitials) {
  OpenHouse(1);
  EXPECT_TRUE(BannerShown());
  DataManagerNEW::SetTotalTurnCount(10);
  AdSdk::SetInterstitialReady(true);
  ASSERT_TRUE(PlayTurn());
  EXPECT_TRUE(AdvanceUntil([this] { return AdOnScreen(); }, 2)) << "an interstitial first";
  ASSERT_TRUE(AdvanceUntil([this] { return !AdOnScreen(); }, 5));

  // The shop over the life: remove-ads, then back to the same life.
  OpenShop();
  Tap("/RemoveAds/Buy");
  Advance(1);
  ASSERT_TRUE(DataManagerNEW::AdsRemoved());
  EXPECT_FALSE(BannerShown());
  ASSERT_TRUE(Do("back"));
  Advance(1.5);
  ASSERT_EQ(game::MenuManagerNEW::instance()->activePanel,
            game::MenuManagerNEW::PanelType::GamePlay);
  for (int turn = 0; turn < 2; ++turn) {
    Tarvo::TarvoLibs::Utils::MyUtil::remainingTimeForInterstitial = 0;
    ASSERT_TRUE(PlayTurn());
    Advance(1);
    EXPECT_FALSE(AdOnScreen()) << turn;
  }
  EndEngine();
  Engine();
  EXPECT_FALSE(BannerShown()) << "nor after a restart";
}

TEST_F(ShopE2eTest, LeavingTheShopOffersGemsForAnAdOnlyWhenOneIsReady) {
  OpenShop();
  ASSERT_TRUE(Do("back"));
  Advance(1.5);
  EXPECT_EQ(TopPopup(), nullptr) << "no ad ready: no popup";

  AdSdk::SetRewardedReady(true);
  OpenShop();
  ASSERT_TRUE(Do("back"));
  Advance(1);
  ASSERT_NE(TopPopup(), nullptr);
  EXPECT_EQ(TopPopup()->Name(), "AdPopup");
  ASSERT_TRUE(Do("tap-label WATCH"));
  EXPECT_TRUE(AdOnScreen());
  EXPECT_TRUE(CounterShows(75));
  ASSERT_TRUE(Do("tap-label NO, THANKS"));
  Advance(0.5);
  EXPECT_EQ(TopPopup(), nullptr);
}

TEST_F(ShopE2eTest, TheRatingPromptComesAtItsTurnAndSendsFiveStarsToTheStore) {
  OpenHouse(0);
  DataManagerNEW::SetLastSuccessFrameIndex(0);
  game::PopupRateUs* prompt = nullptr;
  for (int step = 0; step < 2000 && !prompt; ++step) {
    engine::SceneObject* top = TopPopup();
    if (top && top->ActiveInHierarchy()) {
      prompt = top->GetComponent<game::PopupRateUs>();
      if (!prompt) HandleTopPopup(Thrive);
    } else if (!ChoicesReady() || !PickChoice(Thrive)) {
      Advance(0.1);
    }
  }
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(House(0).localStoryData.GetPlayedTurnAmount(), 4) << "the remote list's first turn";
  Advance(0.6);
  ASSERT_TRUE(Do("tap " + PathOf(prompt->stars[4]->Owner())));
  ASSERT_TRUE(Do("tap-label SUBMIT"));
  Advance(0.6);
  EXPECT_EQ(engine::Application::OpenedUrls().back(),
            "market://details?id=" + engine::Application::Identifier());
  EXPECT_EQ(engine::Prefs::GetInt("rate_us_shown"), 1);
  EXPECT_EQ(engine::Prefs::GetInt("last_rateus_gave_star_count_1"), 5);
  EXPECT_EQ(engine::Prefs::GetInt("last_rateus_life_number_1"), 0);
  EXPECT_EQ(TopPopup(), nullptr);
}

TEST_F(ShopE2eTest, TheWindowShowsTheShopWithItsPrices) {
  OpenShop();
  Advance(1);
  EXPECT_EQ(TextAt(std::string(kShop) + "/RemoveAds/Buy"), "$2.99");
  EXPECT_EQ(TextAt(std::string(kShop) + "/Gems/Pack1200/Buy"), "$9.99");
  const std::string shot = e2etest::WindowShot(Engine(), "shop-screen.png");
  // The remove-ads button's green and a gem pack's card (screen rows from the top).
  EXPECT_EQ(e2etest::PixelOf(shot, 400, 130), "#39B54A");
  EXPECT_EQ(e2etest::PixelOf(shot, 40, 730), "#FFFFFF");
}

}  // namespace
}  // namespace gameplaytest

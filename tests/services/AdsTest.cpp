// The ad-mediation wrapper and the ad facade over the stand-in ad SDK on the main scene: the
// back-off of failed loads, the one kept action per ad kind, the set-up by the remove-ads flag,
// the banner, the consent flags the SDK is given, and the facade's gates and timers.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Time.h"
#include "foundation/MyUtil.h"
#include "platform/ads/AdSdk.h"
#include "services/ads/AdController.h"
#include "services/ads/MaxController.h"
#include "services/consent/TarvoGdprManager.h"
#include "story/data/DataManagerNEW.h"
#include "tests/support/game/GameplayTest.h"

namespace gameplaytest {
namespace {

using game::DataManagerNEW;
using game::MaxController;
using platform::ads::AdSdk;
using Tarvo::TarvoLibs::Utils::MyUtil;

class AdsTest : public GameplayTest {
 protected:
  MaxController& Max() { return *MaxController::instance(); }
  game::AdController& Ads() { return *game::AdController::instance(); }
  bool AdOnScreen() { return Engine().FindByPath("AdOverlay") != nullptr; }
  bool BannerShown() {
    engine::SceneObject* banner = Engine().FindByPath("AdBanner");
    return banner && banner->ActiveSelf();
  }
  int InterstitialLoads() { return AdSdk::LoadsAsked(Max().interstitialAdUnitId); }
  int RewardedLoads() { return AdSdk::LoadsAsked(Max().rewardedAdUnitId); }
};

TEST_F(AdsTest, FailedLoadsAreRetriedAfterGrowingDelaysUntilOneSucceeds) {
  for (auto [failures, seconds] :
       {std::pair{1, 2.0}, {2, 4.0}, {5, 32.0}, {6, 64.0}, {7, 64.0}, {40, 64.0}}) {
    EXPECT_EQ(MaxController::RetryDelaySeconds(failures), seconds) << failures;
  }
  Engine();
  std::vector<double> failedAt;
  AdSdk::Interstitial().OnAdLoadFailedEvent.Add(
      [&](const std::string&, const platform::ads::ErrorInfo&) {
        failedAt.push_back(engine::Time::TimeSinceStart());
      });
  Max().LoadInterstitial();
  ASSERT_TRUE(AdvanceUntil([&] { return failedAt.size() == 7; }, 200));
  for (size_t i = 1; i < failedAt.size(); ++i) {
    const double delay = MaxController::RetryDelaySeconds(static_cast<int>(i));
    EXPECT_NEAR(failedAt[i] - failedAt[i - 1], delay + 0.1, 0.05) << i;
  }
  EXPECT_EQ(Max().retryAttemptInterstitial, 7);

  AdSdk::SetInterstitialReady(true);
  Advance(65);
  EXPECT_EQ(Max().retryAttemptInterstitial, 0) << "the next retry loaded one";
  AdSdk::SetInterstitialReady(false);
  Max().LoadInterstitial();
  Advance(0.2);
  const double again = engine::Time::TimeSinceStart();
  failedAt.clear();
  ASSERT_TRUE(AdvanceUntil([&] { return !failedAt.empty(); }, 3));
  EXPECT_NEAR(failedAt[0] - again, 2, 0.15) << "a success starts the back-off again";

  // The stand-in logs a unit's first failure after a success, not each retry.
  int lines = 0;
  for (const auto& line : log_.Lines()) lines += line.find("interstitial ad unit") != line.npos;
  EXPECT_EQ(lines, 2);
}

TEST_F(AdsTest, EachAdKindKeepsOneActionThatRunsOnceForItsOwnEvent) {
  Engine();
  int dismissed = 0, rewardedA = 0, rewardedB = 0;

  // An interstitial that cannot be shown keeps its action for a later dismissal.
  Max().ShowInterstitial([&] { ++dismissed; });
  Advance(0.1);
  EXPECT_EQ(dismissed, 0);
  AdSdk::SetInterstitialReady(true);
  Max().ShowInterstitial(nullptr);
  ASSERT_TRUE(AdOnScreen());
  Advance(3.2);
  EXPECT_EQ(dismissed, 0) << "the second show replaced the kept action";
  EXPECT_TRUE(Max().IsInterstitialReady()) << "a new one is loaded after the dismissal";

  // Two shows before a reward: only the second action runs, once.
  Max().ShowRewarded([&] { ++rewardedA; });
  AdSdk::SetRewardedReady(true);
  Max().ShowRewarded([&] { ++rewardedB; });
  Advance(3.2);
  EXPECT_EQ(rewardedA, 0);
  EXPECT_EQ(rewardedB, 1);

  // Closed before the reward: no reward, and a new ad is loaded.
  ASSERT_TRUE(Max().IsRewardedReady());
  Max().ShowRewarded([&] { ++rewardedA; });
  Advance(1);
  Do("tap-label Close ad");
  Advance(0.2);
  EXPECT_FALSE(AdOnScreen());
  EXPECT_EQ(rewardedA, 0);
  EXPECT_TRUE(Max().IsRewardedReady());
}

TEST_F(AdsTest, WithAdsRemovedAtStartNeitherBannerNorInterstitialIsSetUp) {
  Engine();
  EXPECT_TRUE(BannerShown());
  EXPECT_EQ(InterstitialLoads(), 1);
  DataManagerNEW::SetAdsRemoved(true);
  EXPECT_FALSE(BannerShown()) << "removing ads hides the banner";
  EndEngine();

  Engine();
  EXPECT_EQ(Engine().FindByPath("AdBanner"), nullptr);
  EXPECT_EQ(InterstitialLoads(), 0);
  EXPECT_EQ(RewardedLoads(), 1);
  AdSdk::SetInterstitialReady(true);
  DataManagerNEW::SetTotalTurnCount(20);
  Ads().ShowInterstitial(nullptr);
  Ads().BannerShow();
  Advance(0.2);
  EXPECT_FALSE(AdOnScreen());
  EXPECT_EQ(Engine().FindByPath("AdBanner"), nullptr);

  // Rewarded ads still work.
  AdSdk::SetRewardedReady(true);
  int rewards = 0;
  ASSERT_TRUE(Ads().IsRewardedReady());
  Ads().ShowRewarded([&] { ++rewards; });
  Advance(3.2);
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdsTest, TheBannerIsHiddenAndDestroyedOnRequest) {
  Engine();
  ASSERT_TRUE(BannerShown());
  Ads().BannerHide();
  EXPECT_FALSE(BannerShown());
  Ads().BannerShow();
  EXPECT_TRUE(BannerShown());
  Ads().BannerDestroy();
  EXPECT_FALSE(BannerShown());
}

TEST_F(AdsTest, TheSdkGetsTheDoNotSellChoiceOfTheStartOfTheRun) {
  Engine();
  EXPECT_EQ(AdSdk::CurrentSetup().hasUserConsent, true);
  EXPECT_EQ(AdSdk::CurrentSetup().doNotSell, false);
  EXPECT_EQ(AdSdk::CurrentSetup().sdkKey.size(), 86u);
  EXPECT_FALSE(AdSdk::CurrentSetup().creativeDebuggerEnabled);
  VadavAzavov::TarvoLibs::GDPR::TarvoGdprManager::SetIsDoNotSell(true);
  EXPECT_EQ(AdSdk::CurrentSetup().doNotSell, false);
  EndEngine();
  Engine();
  EXPECT_EQ(AdSdk::CurrentSetup().doNotSell, true);
}

TEST_F(AdsTest, TheFacadeLoadsWhereItsGatesSayAndRewardedAdsPushTheCountdown) {
  Engine();
  DataManagerNEW::SetTotalTurnCount(5);

  // Offline, an interstitial asks for no load; the rewarded question does.
  engine::Application::SetInternetReachability(engine::Reachability::NotReachable);
  const int interstitialLoads = InterstitialLoads(), rewardedLoads = RewardedLoads();
  Ads().ShowInterstitial(nullptr);
  EXPECT_FALSE(Ads().IsRewardedReady());
  EXPECT_EQ(InterstitialLoads(), interstitialLoads);
  EXPECT_EQ(RewardedLoads(), rewardedLoads + 1);
  engine::Application::SetInternetReachability(engine::Reachability::ReachableViaLocalAreaNetwork);

  // Online with none loaded, the request starts a load.
  Ads().ShowInterstitial(nullptr);
  EXPECT_EQ(InterstitialLoads(), interstitialLoads + 1);

  // The rewarded-choice flag is cleared even while the countdown runs.
  MyUtil::remainingTimeForInterstitial = 50;
  Gameplay().isRewardedChoiceClicked = true;
  Ads().ShowInterstitial(nullptr);
  EXPECT_FALSE(Gameplay().isRewardedChoiceClicked);

  // A rewarded ad 10 s before the countdown ends: the next interstitial about 40 s later.
  MyUtil::remainingTimeForInterstitial = 10;
  AdSdk::SetRewardedReady(true);
  AdSdk::SetInterstitialReady(true);
  Ads().ShowRewarded(nullptr);
  EXPECT_EQ(MyUtil::remainingTimeForInterstitial, 39);
  Advance(38);
  Ads().ShowInterstitial(nullptr);
  EXPECT_FALSE(AdOnScreen());
  Advance(2);
  Ads().ShowInterstitial(nullptr);
  EXPECT_TRUE(AdOnScreen());
}

}  // namespace
}  // namespace gameplaytest

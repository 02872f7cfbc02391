// The services as far as the gameplay calls them, on the main scene: the interstitial gates and
// rewarded ads of the ad facade over the stand-in SDK, the analytics and attribution events as
// their stand-ins record them, the rating prompt's list and its submissions.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Prefs.h"
#include "foundation/MyUtil.h"
#include "platform/ads/AdSdk.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/attribution/AttributionSdk.h"
#include "services/ads/AdController.h"
#include "services/ads/PopupRateUs.h"
#include "services/analytics/AdjustEventController.h"
#include "services/analytics/FirebaseEventController.h"
#include "services/analytics/IOS14Support.h"
#include "services/remoteconfig/FirebaseRemoteConfigController.h"
#include "story/data/DataManagerNEW.h"
#include "story/popups/PopupManager.h"
#include "tests/support/game/GameplayTest.h"

namespace gameplaytest {
namespace {

using game::FirebaseEventKeys;
using platform::ads::AdSdk;
using Tarvo::TarvoLibs::Utils::MyUtil;

class ServicesTest : public GameplayTest {
 protected:
  bool AdOnScreen() { return Engine().FindByPath("AdOverlay") != nullptr; }
  game::AdController& Ads() { return *game::AdController::instance(); }
};

// Checked while compiling, so losing the default constructor breaks the build and not a test run.
static_assert(std::is_default_constructible_v<game::IOS14Support>);

TEST_F(ServicesTest, TheRatingPromptsTurnListIsReadWithFive) {
  Engine();
  auto& config = *game::FirebaseRemoteConfigController::instance();
  struct Case {
    const char* list;
    int index, level;
  };
  // Index 3 of a three-entry list, an entry that is no number, 40000 and an empty list all give 5.
  // A bad entry keeps its place: in "[4, x, 7]" index 2 is still 7. Spaces after the commas are
  // optional.
  for (Case c : {Case{"[4, 5, 5]", 0, 4},
                 {"[4, 5, 5]", 1, 5},
                 {"[4, 5, 5]", 2, 5},
                 {"[4, 5, 5]", 3, 5},
                 {"[3,6]", 0, 3},
                 {"[3,6]", 1, 6},
                 {"[3,6]", 2, 5},
                 {"[4, x, 7]", 1, 5},
                 {"[4, x, 7]", 2, 7},
                 {"[40000]", 0, 5},
                 {"", 0, 5}}) {
    config.rate_us_android = c.list;
    EXPECT_EQ(config.GetRateScreenShowLevel(c.index), c.level) << c.list << " " << c.index;
  }
}

TEST_F(ServicesTest, AnalyticsEventsAreNamedByTheirKeyAndNumbers) {
  Engine();
  // Events recorded up to here are left out of the comparison, which covers just those sent by
  // this test.
  const size_t before = AnalyticsEvents().size();
  using game::FirebaseEventController;
  // The true asks for two digits: 5 becomes "05" while 12 stays as it is. Without it the number is
  // appended plainly, so 5 gives "5" and -3 gives "-3".
  FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys::c_play_life_count_, 5, true);
  FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys::c_play_life_count_, 12, true);
  FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys::c_earn_star_, 5);
  // List elements replace the placeholders by position: 3, 1 and 2 go to XPARAM0X, XPARAM1X and
  // XPARAM2X.
  FirebaseEventController::SendFirebaseEvent(
      FirebaseEventKeys::c_life_XPARAM0X_finished_XPARAM1X_star_XPARAM2X, {3, 1, 2});
  FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys::c_booster_Refresh);
  // A text is appended to the key unchanged, so it brings its own underscore; an empty one adds
  // nothing.
  FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys::c_open_game, "_US_Ca");
  FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys::c_allow_consent, "");
  FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys::c_earn_star_, -3);
  // Placeholders without an element stay; an empty list leaves the name as it is.
  FirebaseEventController::SendFirebaseEvent(
      FirebaseEventKeys::c_life_XPARAM0X_finished_XPARAM1X_star_XPARAM2X, {7});
  // The vector type is written out because a bare {} would not say which overload is meant.
  FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys::c_life_XPARAM0X_end_extraturn,
                                             std::vector<int>{});
  FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys::custom_ad_impression,
                                             {{"ad_format", "BANNER"}, {"value", "0.01"}});
  const auto events = AnalyticsEvents();
  EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<long>(before), events.end()),
            (std::vector<std::string>{"c_play_life_count_05", "c_play_life_count_12",
                                      "c_earn_star_5", "c_life_3_finished_1_star_2",
                                      "c_booster_Refresh", "c_open_game_US_Ca", "c_allow_consent",
                                      "c_earn_star_-3", "c_life_7_finished_XPARAM1X_star_XPARAM2X",
                                      "c_life_XPARAM0X_end_extraturn", "custom_ad_impression"}));
  // The copy outlives the list it is taken from. Parameter values are recorded as strings,
  // including the numeric one.
  const auto last = platform::analytics::AnalyticsSdk::Events().back();
  EXPECT_EQ(last.at("parameters").at("ad_format").as_string(), "BANNER");
  EXPECT_EQ(last.at("parameters").at("value").as_string(), "0.01");
}

TEST_F(ServicesTest, AnAttributionEventIsSentOncePerInstallation) {
  Engine();
  // The same token is sent twice. The mark saved in the preferences under that token is what holds
  // across launches, and it makes the second call do nothing.
  const std::string token = game::AdjustEventController::EARN_8_STAR();
  game::AdjustEventController::SendAdjustEvent(token);
  game::AdjustEventController::SendAdjustEvent(token);
  const auto events = platform::attribution::AttributionSdk::Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].at("token").as_string(), token);
  EXPECT_TRUE(engine::Prefs::HasKey("AdjustSent_" + token));
}

TEST_F(ServicesTest, AnInterstitialPassesItsGatesInOrder) {
  Engine();
  // With an ad loaded from the start, a refusal below comes from the gate under test. Each gate is
  // opened again before the next one is tried.
  AdSdk::SetInterstitialReady(true);
  // One turn short of the built-in first interstitial level, 5.
  game::DataManagerNEW::SetTotalTurnCount(4);
  Ads().ShowInterstitial(nullptr);
  EXPECT_FALSE(AdOnScreen()) << "fewer turns than the first interstitial's";

  game::DataManagerNEW::SetTotalTurnCount(5);
  auto& gameplay = Gameplay();
  gameplay.isRewardedChoiceClicked = true;
  Ads().ShowInterstitial(nullptr);
  EXPECT_FALSE(AdOnScreen()) << "a rewarded choice has just been paid";
  // The refused call uses up the flag, so a rewarded choice spares the player a single
  // interstitial and cannot explain the offline refusal that follows.
  EXPECT_FALSE(gameplay.isRewardedChoiceClicked);

  engine::Application::SetInternetReachability(engine::Reachability::NotReachable);
  Ads().ShowInterstitial(nullptr);
  EXPECT_FALSE(AdOnScreen()) << "offline";
  engine::Application::SetInternetReachability(engine::Reachability::ReachableViaLocalAreaNetwork);

  bool dismissed = false;
  Ads().ShowInterstitial([&] { dismissed = true; });
  EXPECT_TRUE(AdOnScreen());
  EXPECT_EQ(engine::Prefs::GetInt("IsFirstInterstitialShowed"), 1);
  // The built-in cap of 120 less one; showing the ad restarts the countdown.
  EXPECT_EQ(MyUtil::remainingTimeForInterstitial, 119);
  // Long enough for the ad to run out and close, which is when the callback runs.
  Advance(3.2);
  EXPECT_TRUE(dismissed);
  EXPECT_FALSE(AdOnScreen());

  // Little more than 63 of the 119 seconds have passed since the ad appeared.
  Advance(60);
  Ads().ShowInterstitial(nullptr);
  EXPECT_FALSE(AdOnScreen()) << "the capping countdown still runs";

  game::DataManagerNEW::SetAdsRemoved(true);
  // Clearing the countdown leaves the removal of ads as the gate that refuses.
  MyUtil::remainingTimeForInterstitial = 0;
  Ads().ShowInterstitial(nullptr);
  EXPECT_FALSE(AdOnScreen()) << "ads removed";
}

TEST_F(ServicesTest, ARewardedAdRunsItsActionOnlyWhenOneWasLoaded) {
  Engine();
  int rewards = 0;
  EXPECT_FALSE(Ads().IsRewardedReady());
  Ads().ShowRewarded([&] { ++rewards; });
  // The ad becomes ready only after the call, so an action that had been queued would run during
  // the next four seconds.
  AdSdk::SetRewardedReady(true);
  Advance(4);
  EXPECT_EQ(rewards, 0) << "with no ad loaded the action is dropped";

  ASSERT_TRUE(Ads().IsRewardedReady());
  Ads().ShowRewarded([&] { ++rewards; });
  EXPECT_TRUE(AdOnScreen());
  // The built-in delay of 30 less one, starting from an empty countdown.
  EXPECT_EQ(MyUtil::remainingTimeForInterstitial, 29);
  Advance(3.2);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(Ads().IsRewardedReady()) << "the wrapper loads the next one";
}

TEST_F(ServicesTest, TheRatingPromptRecordsThreeSubmissionsAndSendsGoodOnesToTheStore) {
  Engine();
  // This index is what a submission saves as its life number, checked below as 2.
  game::DataManagerNEW::SetLastSuccessFrameIndex(2);
  auto submit = [this](int stars) {
    auto& popups = *game::PopupManager::instance();
    engine::Template<game::PopupRateUs> prompt("Popups/PopupRateUs");
    game::PopupRateUs& popup = prompt.Instantiate(popups.resultPopupParent.Get());
    popup.Init().Show(nullptr);
    Advance(0.6);
    // Stars are counted from 1 but stored from 0, so submit(4) taps stars[3]. With 0 no star is
    // tapped and the prompt is submitted unrated.
    if (stars > 0) Do("tap " + PathOf(popup.stars[static_cast<size_t>(stars - 1)]->Owner()));
    Do("tap-label SUBMIT");
    Advance(0.6);
  };
  submit(4);
  EXPECT_EQ(engine::Application::OpenedUrls().back(),
            "market://details?id=" + engine::Application::Identifier());
  // The suffix is the number of the submission, so later answers do not overwrite earlier ones.
  EXPECT_EQ(engine::Prefs::GetInt("last_rateus_gave_star_count_1"), 4);
  EXPECT_EQ(engine::Prefs::GetInt("last_rateus_life_number_1"), 2);
  EXPECT_FALSE(engine::Prefs::HasKey("rate_us_shown"));
  EXPECT_EQ(TopPopup(), nullptr);

  submit(2);
  // Two stars are recorded, but the count of opened pages stays at the one from the four-star
  // answer.
  EXPECT_EQ(engine::Application::OpenedUrls().size(), 1u);
  EXPECT_EQ(engine::Prefs::GetInt("last_rateus_gave_star_count_2"), 2);
  EXPECT_FALSE(engine::Prefs::HasKey("rate_us_shown"));

  submit(0);
  EXPECT_EQ(engine::Prefs::GetInt("last_rateus_gave_star_count_3"), 0);
  // The third submission sets the final mark, even though it carried no stars.
  EXPECT_EQ(engine::Prefs::GetInt("rate_us_shown"), 1);
  EXPECT_TRUE(log_.Has("RateUS : 3"));
}

}  // namespace
}  // namespace gameplaytest

// The sale window and its offers on a wall clock the test sets: when a menu visit opens the
// window, when it ends, the menu's offer button, the bundle sale popup of a launch, the offer
// popup's sale layout with its countdown and its purchases.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/Prefs.h"
#include "engine/WallClock.h"
#include "foundation/CoroutineManagerExtensions.h"
#include "services/shop/OfferTime.h"
#include "services/shop/PopupAddRemoveController.h"
#include "services/shop/PopupRemoveAds.h"
#include "services/shop/RemoveAddsTimerScript.h"
#include "story/data/DataManagerNEW.h"
#include "tests/services/ShopTestSupport.h"

namespace shoptest {
namespace {

using game::OfferTime;
using game::PopupAddRemoveController;
using namespace std::chrono_literals;

class OffersTest : public ShopTest {
 protected:
  // The engine on 5 March 2024, 15:00 local time, with the store started, before the first
  // visit of the menu (the one of the start is forgotten).
  void Start() {
    Engine();
    Advance(1.1);
    // The start makes a visit of its own, which may leave a window, a visit count and a launch
    // mark; without this clean-up the counts in the tests would be off.
    for (const char* key :
         {PopupAddRemoveController::kOfferKey, "DENEMEPOPUPADDREMOVEOFFER", "GameAlreadyOpened"}) {
      engine::Prefs::DeleteKey(key);
    }
    // With a zero offset local time equals UTC, so a window opened now runs from 15:00 to 18:00.
    Engine().Wall().Set(engine::WallClock::Parse("2024-03-05T15:00:00Z")->utc, 0min);
  }
  // Started, then a visit that opens a window and shows the menu's offer button.
  void StartWithOfferButton() {
    Start();
    // The first mark lets the offer button appear; the second makes the launch count as already
    // opened, so no bundle popup comes up over the menu.
    engine::Prefs::SetInt("IsFirstInterstitialShowed", 1);
    engine::Prefs::SetInt("GameAlreadyOpened", 1);
    Visit();
  }
  PopupAddRemoveController& Offers() { return *PopupAddRemoveController::instance(); }
  // A visit of the town menu.
  void Visit() {
    // The check is a coroutine, so it needs the short advance below before its results can be
    // read.
    Tarvo::TarvoLibs::Utils::CoroutineManagerExtensions::StartCoroutine(
        Offers().ControlOfferPopups());
    Advance(0.1);
  }
  // Moves the wall clock without running a frame, so countdowns notice the jump only at the next
  // Advance, while direct queries see it at once.
  void MoveClock(std::chrono::seconds by) {
    engine::WallClock& wall = Engine().Wall();
    wall.Set(wall.UtcNow() + by, wall.UtcOffset());
  }
  // A missing key and a stored empty text both give "", so tests that must tell them apart ask
  // HasKey themselves.
  static std::string Window() {
    return engine::Prefs::HasKey(PopupAddRemoveController::kOfferKey)
               ? engine::Prefs::GetString(PopupAddRemoveController::kOfferKey)
               : "";
  }
  static int Visits() { return engine::Prefs::GetInt("DENEMEPOPUPADDREMOVEOFFER", 0); }
  // Null when no popup is open and also when the top one is of another kind.
  game::PopupRemoveAds* TopOffer() {
    engine::SceneObject* top = TopPopup();
    return top ? top->GetComponent<game::PopupRemoveAds>() : nullptr;
  }
  bool Active(const engine::SceneObject& object) { return object.ActiveInHierarchy(); }
};

TEST_F(OffersTest, EveryOtherEligibleVisitOpensAWindowOfThreeHours) {
  Start();
  Visit();
  EXPECT_EQ(Window(), "2024-05-03 18:00:00") << "year, day, month";
  EXPECT_EQ(Visits(), 1);
  EXPECT_FALSE(Offers().offerButtonRemoveAds->ActiveSelf()) << "no interstitial shown yet";

  MoveClock(2h);
  Visit();
  EXPECT_EQ(Visits(), 1) << "a visit during the window does not count";
  EXPECT_TRUE(PopupAddRemoveController::IsOpenOffer4GoodMayorPack());

  MoveClock(1h);
  EXPECT_FALSE(PopupAddRemoveController::IsOpenOffer4RemoveAds()) << "ended at 18:00";
  // No visit and no frame came in between, so the query itself cleared the ended window.
  EXPECT_EQ(Window(), "");
  // The count goes from 1 to 2 without a window and from 2 to 3 with one: odd counts open it. The
  // third visit falls at 18:00, so the new end is 21:00.
  Visit();
  EXPECT_EQ(Visits(), 2);
  EXPECT_EQ(Window(), "");
  Visit();
  EXPECT_EQ(Visits(), 3);
  EXPECT_EQ(Window(), "2024-05-03 21:00:00");

  game::DataManagerNEW::SetAdsRemoved(true);
  MoveClock(4h);
  Visit();
  Visit();
  EXPECT_EQ(Visits(), 3) << "no visit counts once ads are removed";
  EXPECT_FALSE(PopupAddRemoveController::IsOpenOffer4RemoveAds());
}

TEST_F(OffersTest, AWindowEndsWhenTheClockPassesItsEndOrItCannotBeRead) {
  Start();
  Visit();
  MoveClock(4h);  // the clock set ahead
  EXPECT_FALSE(PopupAddRemoveController::IsOpenOffer4RemoveAds());
  EXPECT_FALSE(engine::Prefs::HasKey(PopupAddRemoveController::kOfferKey));
  // Read as year, day, month, the first has a month 13 and the second is 31 February; then come an
  // hour of 24, plain words and empty text. Each must count as ended and be removed.
  for (const char* text :
       {"2099-01-13 00:00:00", "2099-31-02 00:00:00", "2099-01-01 24:00:00", "tomorrow", ""}) {
    engine::Prefs::SetString(PopupAddRemoveController::kOfferKey, text);
    EXPECT_FALSE(PopupAddRemoveController::IsOpenOffer4GoodMayorPack()) << text;
    EXPECT_FALSE(engine::Prefs::HasKey(PopupAddRemoveController::kOfferKey)) << text;
  }
  // The counterpart to the texts above: 31 December is valid in this order, so the window stays
  // open.
  engine::Prefs::SetString(PopupAddRemoveController::kOfferKey, "2099-31-12 23:59:59");
  EXPECT_TRUE(PopupAddRemoveController::IsOpenOffer4RemoveAds());
}

TEST_F(OffersTest, TheOfferButtonCountsDownAndHidesWhenTheWindowCloses) {
  StartWithOfferButton();
  engine::SceneObject& button = *Offers().offerButtonRemoveAds;
  ASSERT_TRUE(button.ActiveSelf());
  EXPECT_EQ(Offers().timerText->timeText->Text(), "03:00:00");
  Advance(1);
  EXPECT_EQ(Offers().timerText->timeText->Text(), "02:59:59");
  MoveClock(3h);
  // Just over two seconds gives a countdown that ticks once a second time to notice the jump.
  Advance(2.1);
  EXPECT_FALSE(Active(Offers().timerText->Owner())) << "the countdown switched off";
  Visit();
  // Checked after another visit, since that is when the menu decides again whether to show the
  // button.
  EXPECT_FALSE(button.ActiveSelf());
}

TEST_F(OffersTest, ALabelCheckedAgainRunsOneCountdownWithTheLastPrefix) {
  StartWithOfferButton();
  game::RemoveAddsTimerScript& timer = *Offers().timerText;
  // The visit has already started a countdown without a prefix; each further check must replace
  // the one before, or texts with and without the prefix would take turns on the label.
  timer.CheckOffer("Sale ends in : ");
  timer.CheckOffer("Sale ends in : ");
  for (int second = 0; second < 3; ++second) {
    Advance(1);
    // rfind with position 0 is a starts-with test; leaving out the last digit allows any second
    // from 50 to 59.
    EXPECT_EQ(timer.timeText->Text().rfind("Sale ends in : 02:59:5", 0), 0u)
        << timer.timeText->Text();
  }
  MoveClock(3h);
  Advance(2.1);
  // Each countdown still running would log its own end, so a single line proves there was only
  // one.
  EXPECT_EQ(log_.With("Time is over").size(), 1u);
}

TEST_F(OffersTest, EachLaunchQueuesOneBundleSaleTakingTurnsFromTheMayorsChoice) {
  Start();
  engine::Prefs::SetInt("IsFirstInterstitialShowed", 1);
  // Start removed the launch mark, so this visit is the first of a launch. It also opens the
  // window, which is why the popup comes in its sale layout.
  Visit();
  game::PopupRemoveAds* sale = TopOffer();
  ASSERT_NE(sale, nullptr);
  EXPECT_EQ(sale->Owner().Name(), "PopupSaleMayor");
  EXPECT_TRUE(sale->isOfferEnabled);
  EXPECT_TRUE(Active(sale->buttonYesOffered->Owner()));
  EXPECT_FALSE(Active(sale->buttonYes->Owner()));
  EXPECT_EQ(sale->oldPriceText->Text(), "$9.99") << "the regular price, from the store";
  // The prefix has 15 characters, so 17 take in the hours as well and leave out the minutes and
  // seconds, which depend on the frames run.
  EXPECT_EQ(sale->timerText->timeText->Text().substr(0, 17), "Sale ends in : 02");
  EXPECT_EQ(engine::Prefs::GetInt("LastShownOfferPopup"), 1);
  Do("back");
  Advance(0.5);
  Visit();
  EXPECT_EQ(TopOffer(), nullptr) << "one per launch";

  // The next launch, after the window: the good-choice bundle at its regular price.
  engine::Prefs::DeleteKey("GameAlreadyOpened");
  // The first window is over, and this visit raises the count from 1 to 2, which opens no new one;
  // hence the regular price below.
  MoveClock(3h);
  Visit();
  sale = TopOffer();
  ASSERT_NE(sale, nullptr);
  EXPECT_EQ(sale->Owner().Name(), "PopupSaleGood");
  EXPECT_FALSE(sale->isOfferEnabled);
  EXPECT_TRUE(Active(sale->buttonYes->Owner()));
  EXPECT_FALSE(Active(sale->buttonYesOffered->Owner()));
  EXPECT_FALSE(Active(*sale->onSaleImage));
  EXPECT_EQ(engine::Prefs::GetInt("LastShownOfferPopup"), 0);
}

TEST_F(OffersTest, TheOfferPopupSellsAtTheSalePriceAndStaysOpen) {
  Start();
  // The end is stored to the second: 2 h 5 min 10 s from now leaves 2 h 5 min 9.9 s at once.
  const auto end = Engine().Wall().LocalNow() + 2h + 5min + 10s;
  // Writes the window straight into the preferences, so its length does not depend on a visit.
  engine::Prefs::SetString(PopupAddRemoveController::kOfferKey, OfferTime::Format(end));
  Offers().OpenPopupRemoveAds_Clicked();
  Advance(0.5);
  game::PopupRemoveAds* offer = TopOffer();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->timerText->timeText->Text(), "Sale ends in : 02:05:09");
  EXPECT_EQ(offer->oldPriceText->Text(), "$2.99");
  Advance(0.6);
  EXPECT_EQ(TextAt(offer->buttonYesOffered->Owner().Path()), "$1.49");

  Do("tap " + offer->buttonYesOffered->Owner().Path());
  Advance(1);
  EXPECT_TRUE(game::DataManagerNEW::AdsRemoved());
  EXPECT_EQ(ShopEvents(), std::vector<std::string>{"c_shop_buy_limited_time_offer"});
  EXPECT_EQ(TopOffer(), offer) << "a purchase leaves the popup open";
  // About two hours were left, so it is the purchase that closed the window and not the clock.
  EXPECT_FALSE(PopupAddRemoveController::IsOpenOffer4RemoveAds()) << "the window ended";
}

}  // namespace
}  // namespace shoptest

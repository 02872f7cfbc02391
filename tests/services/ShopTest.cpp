// The shop: what each purchase grants, purchases that fail or are cancelled, restored and
// waiting purchases, the price labels, the sale layout, the gem ad and the gems-for-ad popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/Prefs.h"
#include "engine/Time.h"
#include "platform/ads/AdSdk.h"
#include "platform/store/CodelessIAPButton.h"
#include "platform/store/StoreSdk.h"
#include "services/ads/AdPopup.h"
#include "services/shop/OfferTime.h"
#include "services/shop/PopupAddRemoveController.h"
#include "story/data/DataManagerNEW.h"
#include "tests/services/ShopTestSupport.h"

namespace shoptest {
namespace {

using game::DataManagerNEW;
using platform::ads::AdSdk;

class ShopGrantTest : public ShopTest {
 protected:
  int Count(const std::string& event) {
    const auto events = ShopEvents();
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }
  // The wallet moved by exactly `gems`, `boosters` of each kind and, when `removesAds`, the
  // removal of ads.
  void ExpectGrant(const Wallet& before, int gems, int boosters, bool removesAds,
                   const std::string& what) {
    // Differences keep the check independent of what the player already owned, so one test can buy
    // several products in a row.
    const Wallet now = Now();
    EXPECT_EQ(now.gems - before.gems, gems) << what;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(now.boosters[i] - before.boosters[i], boosters) << what;
    // Ads already removed must stay removed, whatever the product grants.
    EXPECT_EQ(now.adsRemoved, before.adsRemoved || removesAds) << what;
  }
  void Restore() {
    Do(std::string("tap ") + kContainer + "/Restore");
    Advance(0.2);
  }
};

TEST_F(ShopGrantTest, EachProductGrantsItsGemsBoostersAndRemovalOfAdsOnce) {
  struct Case {
    const char* button;
    int gems, boosters;
    bool removesAds;
    const char* event;
  };
  OpenShop();
  for (Case c : {Case{"Gems/Pack100/Buy", 100, 0, false, "c_shop_buy_gem_100"},
                 {"Gems/Pack550/Buy", 550, 0, false, "c_shop_buy_gem_550"},
                 {"Gems/Pack1200/Buy", 1200, 0, false, "c_shop_buy_gem_1200"},
                 {"StarterChoice/Buy", 250, 2, false, "c_shop_buy_starter_choice_bundle"},
                 {"SuperChoice/Buy", 1000, 10, false, "c_shop_buy_super_choice_bundle"},
                 {"MegaChoice/Buy", 2500, 15, false, "c_shop_buy_mega_choice_bundle"},
                 {"RemoveAds/Buy", 0, 0, true, "c_shop_buy_remove_ads"},
                 {"GoodChoice/Buy", 250, 3, true, "c_shop_buy_good_choice_bundle"},
                 {"MayorChoice/Buy", 500, 5, true, "c_shop_buy_mayors_choice_bundle"}}) {
    // Several rows remove ads, and that locks the remove-ads button. Bringing ads back and
    // refreshing the button lets each row start alike and its own removal be seen.
    DataManagerNEW::SetAdsRemoved(false);
    Shop().UpdateRemoveAdsButtonInteractable();
    const Wallet before = Now();
    Buy(c.button);
    // Extra time in which a second delivery of the same purchase would show up as a doubled grant.
    Advance(2);
    ExpectGrant(before, c.gems, c.boosters, c.removesAds, c.button);
    EXPECT_EQ(Count(c.event), 1) << c.button;
  }
}

TEST_F(ShopGrantTest, RemovingAdsEndsTheSaleHidesTheOfferButtonAndLocksItsButton) {
  Engine();
  auto& offerButton = engine::SceneObject::Create("OfferButton");
  // The controller gets an object made just for this test, so that hiding it can be observed.
  game::PopupAddRemoveController::instance()->offerButtonRemoveAds =
      engine::Ref<engine::SceneObject>(&offerButton);
  OpenShop();
  // The offer is saved after the shop was made, so the shop keeps its regular layout and
  // MayorChoice/Buy can still be tapped.
  engine::Prefs::SetString(game::PopupAddRemoveController::kOfferKey, "2099-01-01 00:00:00");
  auto& removeAds = *Shop().removeAdsButton;
  EXPECT_TRUE(removeAds.Interactable());

  Buy("MayorChoice/Buy");
  EXPECT_FALSE(engine::Prefs::HasKey(game::PopupAddRemoveController::kOfferKey));
  EXPECT_FALSE(offerButton.ActiveSelf());
  EXPECT_TRUE(DataManagerNEW::AdsRemoved());
  EXPECT_FALSE(removeAds.Interactable());
  // Try returns an empty text for a tap that worked; a locked button must give something else.
  EXPECT_NE(Try(std::string("tap ") + kContainer + "/RemoveAds/Buy"), "");
}

TEST_F(ShopGrantTest, APurchaseThatIsCancelledOrFailsGivesNothing) {
  // An empty price makes this product unavailable, which is a different failure from the two
  // answers below.
  Set("store_prices", R"({"com.vadavazavov.vantora2.gems550": ""})");
  OpenShop();
  const Wallet before = Now();
  for (const char* answer : {"cancel", "fail"}) {
    Set("store_purchase_answer", answer);
    Buy("Gems/Pack100/Buy");
    Buy("MayorChoice/Buy");
  }
  // The store would now accept, so the failure of gems550 comes from its missing price alone.
  Set("store_purchase_answer", "confirm");
  Buy("Gems/Pack550/Buy");
  Advance(2);
  ExpectGrant(before, 0, 0, false, "no purchase went through");
  EXPECT_TRUE(log_.Has("Purchase of com.vadavazavov.vantora2.gems100 failed: UserCancelled"));
  EXPECT_TRUE(log_.Has("Purchase of com.vadavazavov.vantora2.pack7 failed: PaymentDeclined"));
  EXPECT_TRUE(log_.Has("Purchase of com.vadavazavov.vantora2.gems550 failed: ProductUnavailable"));
  // Failed purchases must not be reported as sales either.
  EXPECT_EQ(ShopEvents(), std::vector<std::string>{});
}

TEST_F(ShopGrantTest, InTheWindowThePlayerConfirmsEachPurchase) {
  platform::store::StoreSdk::AskPlayer(true);
  OpenShop();
  const Wallet before = Now();
  Buy("Gems/Pack100/Buy");
  // Two seconds without an answer must change nothing; the purchase waits for the player.
  Advance(2);
  ASSERT_NE(Engine().FindByPath("StoreDialog"), nullptr);
  EXPECT_EQ(TextAt("StoreDialog/Panel/Item"), "100 Gems");
  EXPECT_EQ(TextAt("StoreDialog/Panel/Price"), "$0.99");
  ExpectGrant(before, 0, 0, false, "not yet confirmed");
  Do("tap-label CANCEL");
  Advance(0.5);
  EXPECT_EQ(Engine().FindByPath("StoreDialog"), nullptr);
  ExpectGrant(before, 0, 0, false, "cancelled");

  // A cancelled purchase leaves the product free to be bought again.
  Buy("Gems/Pack100/Buy");
  Do("tap-label BUY");
  Advance(0.5);
  ExpectGrant(before, 100, 0, false, "confirmed");
}

// After a reinstall (an empty data directory, the same store account) a restore gives back
// exactly the lasting entitlements bought, once, whichever layout the shop has, as no sale.
class RestoreTest : public ShopGrantTest {
 protected:
  // The engine is ended first, so that it neither uses nor rewrites the directory being emptied.
  // The account file lies outside that directory and survives, as a store account does.
  void Reinstall() {
    EndEngine();
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
  }
  // The restored grants logged.
  int Restored() {
    int n = 0;
    for (const std::string& line : log_.With(" restored"))
      n += line.find("Purchase of ") != std::string::npos;
    return n;
  }
  // Buys one product, wipes the installation, builds the shop in the wanted layout and restores
  // twice. The row's flag says whether the product includes the removal of ads, the one thing a
  // restore gives back.
  void RestoreEachProductUnder(bool saleLayout) {
    struct Case {
      const char* product;
      bool noAds;
    };
    int n = 0;
    for (Case c : {Case{"removeads", true},
                   {"removeads.sale", true},
                   {"pack6", true},
                   {"pack6.sale", true},
                   {"pack7", true},
                   {"pack7.sale", true},
                   {"pack5", false},
                   {"pack8", false},
                   {"pack9", false},
                   {"gems100", false},
                   {"gems550", false},
                   {"gems1200", false}}) {
      const std::string id = std::string("com.vadavazavov.vantora2.") + c.product;
      // A separate account for each product, or those bought in earlier rows would be restored
      // too.
      Set("store_account_file", (dir_ / ("account" + std::to_string(n++) + ".json")).string());
      Reinstall();
      Engine();
      Advance(1.2);
      // Bought from the store directly, since a regular product and its sale variant are not
      // offered by the same shop layout.
      platform::store::StoreSdk::InitiatePurchase(id, nullptr);
      Advance(1);
      ASSERT_EQ(DataManagerNEW::AdsRemoved(), c.noAds) << id << " bought";
      Reinstall();
      if (saleLayout) {
        // The preferences need a running engine, and the layout is chosen when the shop is made.
        // The offer is therefore saved first and the scene loaded again afterwards.
        Engine();
        engine::Prefs::SetString(game::PopupAddRemoveController::kOfferKey, "2099-01-01 00:00:00");
        Engine().Scenes().Load(size_t{0});
        Advance(0.5);
      }
      OpenShop();
      ASSERT_EQ(Shop().buttonYesOfferedRemoveAds->Owner().ActiveSelf(), saleLayout);
      const Wallet before = Now();
      // After the wipe nothing may be left of the purchase, so a removal of ads seen later must
      // come from the restore.
      ASSERT_FALSE(before.adsRemoved) << id;
      Restore();
      Restore();
      Advance(1);
      // Gems and boosters are consumed goods and are not given again: pack7, for example, sold 500
      // gems and five boosters of each kind, yet restores just the removal of ads.
      ExpectGrant(before, 0, 0, c.noAds, id + " restored");
      EXPECT_EQ(Restored(), c.noAds ? 2 : 0) << id << ": once for each restore";
      EXPECT_EQ(ShopEvents(), std::vector<std::string>{}) << id << ": a restore is no sale";
      // Restored() counts over the whole log, so old lines would be added to the next product's
      // count.
      log_.Clear();
    }
  }
};

TEST_F(RestoreTest, EveryProductUnderTheRegularLayout) { RestoreEachProductUnder(false); }

TEST_F(RestoreTest, EveryProductUnderTheSaleLayout) { RestoreEachProductUnder(true); }

TEST_F(RestoreTest, ABundleAndRemoveAdsOwnedTogetherAreRestoredOnce) {
  Set("store_account_file", (dir_ / "account.json").string());
  OpenShop();
  // Both purchases carry the same entitlement. The restore must recognise this and grant it once,
  // not once per product owned.
  Buy("RemoveAds/Buy");
  Buy("MayorChoice/Buy");
  Reinstall();
  OpenShop();
  Restore();
  Advance(1);
  EXPECT_TRUE(DataManagerNEW::AdsRemoved());
  EXPECT_EQ(Restored(), 1) << "one entitlement, one grant";
}

TEST_F(ShopGrantTest, APurchaseIsGrantedOnceWhileItsButtonIsHidden) {
  OpenShop();
  const Wallet before = Now();
  // The shop is hidden right after the tap, before time runs on, so the delivery reaches a button
  // that is no longer active.
  Do(std::string("tap ") + kContainer + "/Gems/Pack550/Buy");
  Engine().FindByPath("Town/Shop")->SetActive(false);
  Advance(1);
  ExpectGrant(before, 550, 0, false, "the hidden button's delivery");
  // The data is kept over this restart. A delivery left unconfirmed would come again and raise the
  // gain from 550 to 1100.
  EndEngine();
  OpenShop();
  Advance(2);
  ExpectGrant(before, 550, 0, false, "granted once");
  EXPECT_EQ(Count("c_shop_buy_gem_550"), 1);
}

// A delivery is confirmed only once granted and saved: wherever the process dies, the next
// start grants it exactly once.
TEST_F(ShopGrantTest, ADeliveryLeftByADeadProcessIsGrantedOnceAtTheNextStart) {
  const std::filesystem::path account = dir_ / "account.json";
  const std::filesystem::path copy = dir_ / "account-before-confirm.json";
  Set("store_account_file", account.string());
  // The three moments differ in what is saved: in the first two the wallet is unchanged and the
  // purchase still waits, in the last the wallet already has the gems while the store believes
  // they are undelivered.
  enum class Death { BeforeTheGrant, GrantThrows, BetweenGrantAndConfirm };
  for (Death death : {Death::BeforeTheGrant, Death::GrantThrows, Death::BetweenGrantAndConfirm}) {
    const int row = static_cast<int>(death);
    OpenShop();
    // Wallet and events carry over from one round to the next, so both are measured anew.
    const Wallet before = Now();
    const int sold = Count("c_shop_buy_gem_100");
    if (death == Death::GrantThrows) {
      auto* button = Engine().FindByPath(std::string(kContainer) + "/Gems/Pack100/Buy");
      auto& iap = *button->GetComponent<platform::store::CodelessIAPButton>();
      // Placed at the front, the throwing call runs before the shop's own handler, so the grant is
      // never reached and the delivery must stay unconfirmed.
      iap.onPurchaseComplete.insert(
          iap.onPurchaseComplete.begin(),
          engine::BoundCall{engine::Ref<engine::Component>(&Shop()), "Test.Throw",
                            [](engine::Component&) { throw std::runtime_error("disk full"); }});
    } else {
      // A disabled shop takes no deliveries, so the purchase stays waiting in the account.
      Shop().SetEnabled(false);
    }
    Buy("Gems/Pack100/Buy");
    Advance(1);
    ExpectGrant(before, 0, 0, false, "not granted in the dying run");
    if (death == Death::BetweenGrantAndConfirm) {
      // The copy is taken while the delivery still waits. Enabling the shop then grants and
      // confirms it, and putting the copy back after the engine's end undoes the confirmation but
      // not the grant.
      std::filesystem::copy_file(account, copy, std::filesystem::copy_options::overwrite_existing);
      Shop().SetEnabled(true);
      Advance(0.5);
      ExpectGrant(before, 100, 0, false, "granted before the death");
      EndEngine();
      // The store never heard the confirmation.
      std::filesystem::copy_file(copy, account, std::filesystem::copy_options::overwrite_existing);
    } else {
      EndEngine();
    }
    OpenShop();
    Advance(1);
    // In the last round the store delivers again what the wallet already holds: the gain must
    // remain 100 and not become 200.
    ExpectGrant(before, 100, 0, false, "row " + std::to_string(row));
    EXPECT_EQ(Count("c_shop_buy_gem_100") - sold, 1) << row;
    // Nothing may be left waiting, otherwise later starts would keep receiving it.
    EXPECT_EQ(platform::store::StoreSdk::Deliveries().size(), 0u) << row << ": confirmed";
    EndEngine();
  }
}

class PriceLabelTest : public ShopTest {
 protected:
  std::string Price(const std::string& button) {
    return TextAt(std::string(kContainer) + "/" + button + "/Label");
  }
  // Runs until `seconds` of real time since the engine started.
  void AdvanceTo(double seconds) { Advance(seconds - engine::Time::RealTimeSinceStart()); }
};

TEST_F(PriceLabelTest, TheLabelsWaitForTheStoresPricesAndKeepWaitingWithoutOne) {
  // The checks at 2.8 and 3.6 seconds lie on either side of this start time.
  Set("store_start_seconds", "3");
  Set("store_prices", R"({"com.vadavazavov.vantora2.gems100": "1,09 €",
                          "com.vadavazavov.vantora2.pack9": ""})");
  Do("tap TopBar/Counters/Gems");
  AdvanceTo(2.8);
  EXPECT_EQ(Price("Gems/Pack100/Buy"), "...");
  AdvanceTo(3.6);
  // The store's text is shown as it comes, with its own comma and currency sign.
  EXPECT_EQ(Price("Gems/Pack100/Buy"), "1,09 €");
  EXPECT_EQ(Price("RemoveAds/Buy"), "$2.99");
  EXPECT_EQ(Price("MegaChoice/Buy"), "...") << "a product without a price";
}

TEST_F(PriceLabelTest, WithoutAStoreTheLabelsGiveUpAfterFifteenSecondsAndNothingSells) {
  Set("store_available", "false");
  Do("tap TopBar/Counters/Gems");
  // 14.8 seconds is just short of the limit, and another 0.4 passes it at 15.2.
  Advance(14.8);
  EXPECT_EQ(Price("Gems/Pack100/Buy"), "...");
  Advance(0.4);
  EXPECT_EQ(Price("Gems/Pack100/Buy"), "N/A");
  // The sale button is hidden in this layout, yet its label gives up as well.
  EXPECT_EQ(Price("RemoveAds/BuyOnSale"), "N/A");
  const int gems = DataManagerNEW::Diamonds();
  Buy("Gems/Pack100/Buy");
  EXPECT_EQ(DataManagerNEW::Diamonds(), gems);
  EXPECT_TRUE(log_.Has("failed: PurchasingUnavailable"));
}

TEST_F(ShopGrantTest, ASaleOpenWhenTheShopIsMadeSellsAtTheSalePriceUntilItEnds) {
  Engine();
  // Saved and followed by a restart, so the shop is made while the offer is already running.
  const auto end = Engine().Wall().LocalNow() + std::chrono::hours(3);
  engine::Prefs::SetString(game::PopupAddRemoveController::kOfferKey, game::OfferTime::Format(end));
  EndEngine();
  OpenShop();
  for (const char* row : {"RemoveAds", "GoodChoice", "MayorChoice"}) {
    const std::string path = std::string(kContainer) + "/" + row;
    EXPECT_TRUE(Engine().FindByPath(path + "/BuyOnSale")->ActiveSelf()) << row;
    EXPECT_FALSE(Engine().FindByPath(path + "/Buy")->ActiveSelf()) << row;
    // Only hours and minutes are compared: a few seconds of the three hours are gone, and how many
    // depends on the run.
    EXPECT_EQ(TextAt(path + "/Timer").substr(0, 6), "02:59:") << row;
  }
  EXPECT_EQ(TextAt(std::string(kContainer) + "/GoodChoice/BuyOnSale/Label"), "$2.49");

  Wallet before = Now();
  Buy("GoodChoice/BuyOnSale");
  ExpectGrant(before, 250, 3, true, "good choice on sale");
  // The wallet is taken again, because the first bundle has already changed it.
  before = Now();
  Buy("MayorChoice/BuyOnSale");
  ExpectGrant(before, 500, 5, true, "mayor's choice on sale");
  // The bundles have removed ads by now, but this shop still shows its sale layout and sells the
  // item, reported as the limited-time offer.
  Buy("RemoveAds/BuyOnSale");
  Advance(1);
  for (const char* event :
       {"c_shop_buy_sale_good_choice_bundle", "c_shop_buy_sale_mayors_choice_bundle",
        "c_shop_buy_limited_time_offer"}) {
    EXPECT_EQ(Count(event), 1) << event;
  }

  // The clock jumps three hours on while the shop stays open. It has to notice by itself, within
  // the next 2.1 seconds, and bring back the regular buttons.
  Engine().Wall().Set(Engine().Wall().UtcNow() + std::chrono::hours(3), std::chrono::minutes(0));
  Advance(2.1);
  for (const char* row : {"RemoveAds", "GoodChoice", "MayorChoice"}) {
    const std::string path = std::string(kContainer) + "/" + row;
    EXPECT_FALSE(Engine().FindByPath(path + "/BuyOnSale")->ActiveSelf()) << row;
    EXPECT_TRUE(Engine().FindByPath(path + "/Buy")->ActiveSelf()) << row;
    EXPECT_FALSE(Engine().FindByPath(path + "/Timer")->ActiveSelf()) << row;
  }
  EXPECT_TRUE(log_.Has("Time is over"));
}

class GemAdTest : public ShopTest {
 protected:
  engine::SceneObject& Popup() { return *Engine().FindByPath("AdPopup"); }
  // The wait outlasts a full ad, so its reward has been paid when this returns.
  void Watch() {
    Do("tap AdPopup/Popup/Watch");
    Advance(3.5);
  }
};

TEST_F(GemAdTest, TheShopsGemAdGivesTwentyFiveGemsAndSparesThePopupOnce) {
  OpenShop();
  CloseShop();
  EXPECT_FALSE(Popup().ActiveSelf()) << "no ad loaded";

  // From here on an ad is loaded, so a popup that stays away is explained by the gem ad just
  // watched.
  AdSdk::SetRewardedReady(true);
  OpenShop();
  const int gems = DataManagerNEW::Diamonds();
  Do(std::string("tap ") + kContainer + "/WatchAd");
  Advance(3.5);
  EXPECT_EQ(DataManagerNEW::Diamonds(), gems + 25);
  CloseShop();
  EXPECT_FALSE(Popup().ActiveSelf()) << "the gem ad was watched";
  EXPECT_FALSE(Engine().FindByPath("Town/Shop")->ActiveSelf());

  OpenShop();
  CloseShop();
  // Watching the gem ad excused a single leave; this visit had none, so the popup appears.
  EXPECT_TRUE(Popup().ActiveInHierarchy());
  EXPECT_EQ(TopPopup(), &Popup());
}

TEST_F(GemAdTest, AGemAdClosedBeforeItsRewardGivesNothingButCountsAsWatched) {
  Engine();
  AdSdk::SetRewardedReady(true);
  OpenShop();
  const int gems = DataManagerNEW::Diamonds();
  Do(std::string("tap ") + kContainer + "/WatchAd");
  // Half a second is too early for the reward, which comes when the ad has run its course.
  Advance(0.5);
  Do("tap-label Close ad");
  Advance(0.5);
  // No gems, yet the next leave is spared: starting the ad is enough to count as watched.
  EXPECT_EQ(DataManagerNEW::Diamonds(), gems);
  CloseShop();
  EXPECT_FALSE(Popup().ActiveSelf());
  OpenShop();
  CloseShop();
  EXPECT_TRUE(Popup().ActiveSelf()) << "the next leave without an ad offers it again";
}

TEST_F(GemAdTest, TheGemsPopupGivesTwentyFiveGemsPerAdAndStaysOpen) {
  Engine();
  AdSdk::SetRewardedReady(true);
  OpenShop();
  CloseShop();
  ASSERT_TRUE(Popup().ActiveSelf());
  const int gems = DataManagerNEW::Diamonds();
  Watch();
  EXPECT_EQ(DataManagerNEW::Diamonds(), gems + 25);
  EXPECT_TRUE(Popup().ActiveSelf());
  Watch();
  EXPECT_EQ(DataManagerNEW::Diamonds(), gems + 50);

  // The popup stays usable without a loaded ad; the tap simply pays nothing, so the total remains
  // at two rewards, 50.
  AdSdk::SetRewardedReady(false);
  Watch();
  EXPECT_EQ(DataManagerNEW::Diamonds(), gems + 50) << "no ad loaded";
  Do("back");
  Advance(0.5);
  EXPECT_FALSE(Popup().ActiveSelf());
  EXPECT_EQ(TopPopup(), nullptr);
  // Closing hides the popup and does not destroy it, so the instance stays valid for the next
  // offer.
  EXPECT_EQ(game::AdPopup::instance(), Popup().GetComponent<game::AdPopup>()) << "kept, hidden";
}

TEST_F(GemAdTest, AShopMadeAfterASceneReloadKeepsTheFirstGemsPopup) {
  Engine();
  game::AdPopup* first = game::AdPopup::instance();
  ASSERT_NE(first, nullptr);
  Engine().Scenes().Load("Main");
  Advance(0.2);
  // The popup outlives the scene it came from. The reloaded scene's shop must take over the
  // existing one.
  EXPECT_EQ(game::AdPopup::instance(), first);
  int popups = 0;
  // An unchanged instance alone would not reveal a second copy, so the root objects are counted by
  // name too.
  for (const auto& root : Engine().Roots()) popups += root->Name() == "AdPopup";
  EXPECT_EQ(popups, 1);
}

}  // namespace
}  // namespace shoptest

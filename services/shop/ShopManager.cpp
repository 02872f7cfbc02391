/*
 * Moves the shop panel, chooses between regular and sale buttons, and credits what was bought.
 * Update lets deliveries_ complete purchases on the store buttons, whose bound handlers come back
 * here as the On...Purchased methods. Those pass through Grant, except the plain gem purchase, and
 * end in the counters of DataManagerNEW. The granting helpers are static and need no living shop,
 * which lets StoreDeliveries call RemoveAds directly. WatchGemAd and CloseElements share
 * watchedAd.
 */
#include "services/shop/ShopManager.h"

#include "engine/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "services/ads/AdController.h"
#include "services/ads/AdPopup.h"
#include "services/analytics/FirebaseEventController.h"
#include "services/shop/PopupAddRemoveController.h"
#include "services/shop/RemoveAddsTimerScript.h"
#include "services/shop/StoreDeliveries.h"
#include "story/data/DataManagerNEW.h"
#include "town/CoinAnimator.h"
#include "town/MenuManagerNEW.h"

namespace game {
namespace {

// Vertical positions of mainContainer with the shop open and closed; the slides run between these
// two.
constexpr float kShownHeight = 0;
constexpr float kHiddenHeight = -1248;
constexpr int kGemsPerAd = 25;
constexpr int kTestGems = 50;

}  // namespace

void ShopManager::Awake() {
  SingletonBehaviour::Awake();
  if (adPopup) {
    adPopup->Owner().MarkSurvivesSceneChange();
    // The popup outlives its scene, so a second visit brings a new one while the first still
    // exists. The first stays the instance and the newcomer is destroyed; a popup that is already
    // the instance is left alone.
    if (!AdPopup::instance()) {
      AdPopup::SetInstance(adPopup.Get());
    } else if (AdPopup::instance() != adPopup.Get()) {
      engine::Destroy(adPopup->Owner());
    }
  }
  // The event below reports later changes only, so the present state is applied here.
  UpdateRemoveAdsButtonInteractable();
  // The Ref lets the handler outlive the shop: once the shop is gone the call does nothing.
  engine::Ref<ShopManager> self(this);
  DataManagerNEW::OnAdsRemoved.Add([self] {
    if (self) self->UpdateRemoveAdsButtonInteractable();
  });
  LayOut(PopupAddRemoveController::IsOpenOffer4RemoveAds(), removeAdsButton.Get(),
         buttonYesOfferedRemoveAds.Get(), timerTextRemoveAds.Get());
  // Both bundles ask about the same sale window, so they switch to their sale buttons together,
  // independently of remove-ads.
  LayOut(PopupAddRemoveController::IsOpenOffer4GoodMayorPack(), goodChoiceButton.Get(),
         buttonYesOfferedGoodChoice.Get(), timerTextGoodChoice.Get());
  LayOut(PopupAddRemoveController::IsOpenOffer4GoodMayorPack(), mayorChoiceButton.Get(),
         buttonYesOfferedMayorChoice.Get(), timerTextMayorChoice.Get());
}

void ShopManager::Update() { deliveries_.Process(); }

void ShopManager::LayOut(bool onSale, engine::Button* regular, engine::Button* sale,
                         RemoveAddsTimerScript* timer) {
  if (sale) sale->Owner().SetActive(onSale);
  if (regular) regular->Owner().SetActive(!onSale);
  // The empty prefix leaves the bare time on the shop's labels. Outside a sale no countdown is
  // started.
  if (onSale && timer) timer->CheckOffer("");
}

void ShopManager::UpdateRemoveAdsButtonInteractable() {
  if (removeAdsButton) removeAdsButton->SetInteractable(!DataManagerNEW::AdsRemoved());
}

void ShopManager::AnimateAndShow() {
  // A slide-out may still be running when the shop is reopened within its second. Left alive it
  // would pull against the slide-in and then deactivate the panel just opened.
  engine::Tweens::Kill(mainContainer->GetTransform());
  engine::Tweens::Kill(*topBluredImage);
  engine::Tweens::MoveY(mainContainer->GetTransform(), kShownHeight, 1);
  // With the delay the fade runs from 0.5 to 1.5 seconds, so it ends half a second after the
  // slide.
  engine::UiTweens::Fade(*topBluredImage, 1, 1).SetDelay(0.5);
}

void ShopManager::CloseElements() {
  engine::Tweens::Kill(mainContainer->GetTransform());
  engine::Tweens::Kill(*topBluredImage);
  // The panel is captured as a Ref because the slide ends a second later, when the scene may be
  // gone. Without a menu it stays empty and the container only slides away.
  engine::Ref<engine::SceneObject> panel;
  if (MenuManagerNEW* menu = MenuManagerNEW::instance()) panel = menu->canvasShop;
  engine::Tweens::MoveY(mainContainer->GetTransform(), kHiddenHeight, 1).OnComplete([panel] {
    if (panel) panel->SetActive(false);
  });
  engine::UiTweens::Fade(*topBluredImage, 0, 0.5);
  if (!watchedAd) {
    if (AdPopup* popup = AdPopup::instance()) popup->Open();
  } else {
    // The ad spares the player the popup for this one closing; the next closing without an ad
    // opens it again.
    watchedAd = false;
  }
}

// A zero or false skips its step, so a purchase without gems starts no fly-in.
// OnGoodChoicePurchased passes 250, 3 and true: 250 gems, 3 of each of the five boosters (15 in
// all), and ads removed.
void ShopManager::Grant(FirebaseEventKeys event, int gems, int boosters, bool removeAds) {
  FirebaseEventController::SendFirebaseEvent(event);
  if (gems > 0) GemPurchased(gems);
  if (boosters > 0) GiveFreeBoosters(boosters);
  if (removeAds) RemoveAds();
}

// Bypasses Grant because this event carries the amount as well.
void ShopManager::OnGemPurhcased(int amount) {
  FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys::c_shop_buy_gem_, amount);
  GemPurchased(amount);
}

void ShopManager::OnRemoveAdsPurchased() {
  Grant(FirebaseEventKeys::c_shop_buy_remove_ads, 0, 0, true);
}

void ShopManager::OnRemoveAdsPurchasedByOffer() {
  Grant(FirebaseEventKeys::c_shop_buy_limited_time_offer, 0, 0, true);
}

void ShopManager::OnStarterChoicePurchased() {
  Grant(FirebaseEventKeys::c_shop_buy_starter_choice_bundle, 250, 2, false);
}

void ShopManager::OnGoodChoicePurchased() {
  Grant(FirebaseEventKeys::c_shop_buy_good_choice_bundle, 250, 3, true);
}

// Same goods as the regular bundle; only the event differs, which keeps sale purchases apart in
// analytics. The mayor pair works the same way, so change both versions of a bundle together.
void ShopManager::OnGoodChoicePurchasedByOffer() {
  Grant(FirebaseEventKeys::c_shop_buy_sale_good_choice_bundle, 250, 3, true);
}

void ShopManager::OnMayorChoicePurchased() {
  Grant(FirebaseEventKeys::c_shop_buy_mayors_choice_bundle, 500, 5, true);
}

void ShopManager::OnMayorChoicePurchasedByOffer() {
  Grant(FirebaseEventKeys::c_shop_buy_sale_mayors_choice_bundle, 500, 5, true);
}

void ShopManager::OnSuperChoicePurchased() {
  Grant(FirebaseEventKeys::c_shop_buy_super_choice_bundle, 1000, 10, false);
}

void ShopManager::OnMegaChoicePurchased() {
  Grant(FirebaseEventKeys::c_shop_buy_mega_choice_bundle, 2500, 15, false);
}

void ShopManager::FlyGemsFromMiddle() {
  MenuManagerNEW* menu = MenuManagerNEW::instance();
  if (menu && menu->CoinAnimator) menu->CoinAnimator->AnimateCoin(nullptr);
}

void ShopManager::GemPurchased(int amount) {
  FlyGemsFromMiddle();
  DataManagerNEW::SetDiamonds(DataManagerNEW::Diamonds() + amount);
}

void ShopManager::GiveFreeBoosters(int amount) {
  DataManagerNEW::SetFreeBoosterRefresh(DataManagerNEW::FreeBoosterRefresh() + amount);
  DataManagerNEW::SetFreeBoosterDiscard(DataManagerNEW::FreeBoosterDiscard() + amount);
  DataManagerNEW::SetFreeBoosterHealthPotion(DataManagerNEW::FreeBoosterHealthPotion() + amount);
  DataManagerNEW::SetFreeBoosterSkill(DataManagerNEW::FreeBoosterSkill() + amount);
  DataManagerNEW::SetFreeBoosterAddTurn(DataManagerNEW::FreeBoosterAddTurn() + amount);
}

// Can run without a menu or an offers controller: then there is no button to hide and the stored
// state still changes.
void ShopManager::RemoveAds() {
  engine::Prefs::DeleteKey(PopupAddRemoveController::kOfferKey);
  if (PopupAddRemoveController* offers = PopupAddRemoveController::instance();
      offers && offers->offerButtonRemoveAds) {
    offers->offerButtonRemoveAds->SetActive(false);
  }
  DataManagerNEW::SetAdsRemoved(true);
}

void ShopManager::WatchGemAd() {
  AdController* ads = AdController::instance();
  // With no ad ready watchedAd stays false, so leaving the shop still opens the popup.
  if (!ads || !ads->IsRewardedReady()) return;
  watchedAd = true;
  // The reward captures nothing of the shop, so it can still be paid if the shop is destroyed
  // while the ad plays.
  ads->ShowRewarded([] {
    FlyGemsFromMiddle();
    DataManagerNEW::SetDiamonds(DataManagerNEW::Diamonds() + kGemsPerAd);
  });
}

void ShopManager::ButtonTest_AddGem_Clicked() {
  DataManagerNEW::SetDiamonds(DataManagerNEW::Diamonds() + kTestGems);
}

}  // namespace game

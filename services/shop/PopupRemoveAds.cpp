/*
 * Drives one offer popup through its life: Init wires the buttons and hides it, Show opens it in
 * the regular or the sale layout, and Close shrinks it, destroys it and tells whoever opened it.
 * Purchases take a separate path: the purchase handlers pass each one to the matching grant of the
 * shop.
 */
#include "services/shop/PopupRemoveAds.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/tween/Tweens.h"
#include "foundation/AudioManager.h"
#include "platform/store/StoreSdk.h"
#include "services/shop/RemoveAddsTimerScript.h"
#include "services/shop/ShopManager.h"

namespace game {
namespace {

using Tarvo::TarvoLibs::Utils::AudioManager;

// The shop's grant `grant`; the shop is part of the town scene the popups open in. Without it
// the purchase is not granted and its delivery stays with the store.
void HandToShop(void (ShopManager::*grant)()) {
  ShopManager* shop = ShopManager::instance();
  if (!shop) throw std::runtime_error("A purchase from an offer popup found no shop to grant it");
  (shop->*grant)();
}

}  // namespace

IGameplayPopup& PopupRemoveAds::Init(bool isOfferPopup) {
  Owner().SetActive(false);
  buttonYes->AddListener([this] { YesButtonClicked(); });
  buttonClose->AddListener([this] { Close(); });
  // Must be set before Show, whose Layout chooses between the two looks by it.
  isOfferEnabled = isOfferPopup;
  return *this;
}

IGameplayPopup& PopupRemoveAds::Show(OnClosed onClosed) {
  // Kept until the closing animation ends, when DestroyAndNotify uses it.
  onClosed_ = std::move(onClosed);
  OpenAndScaleIn(*panel, maxScale, 0.3);
  PlaySwish();
  ShowRegularPrice();
  Layout();
  return *this;
}

void PopupRemoveAds::ShowRegularPrice() {
  // The price is an extra: an exception let out here would stop Show before Layout picks the
  // buttons.
  try {
    const auto* store = platform::store::StoreSdk::StoreListener();
    if (!store) return;
    const auto* product = store->GetProduct(RemoveAddsTimerScript::ProductId(timerText->offerType));
    if (product) oldPriceText->SetText(product->metadata.localizedPriceString);
  } catch (const std::exception&) {
    // The label keeps its designed text.
  }
}

void PopupRemoveAds::Layout() {
  // Exactly one of the two purchase buttons is active; the sale image and the old price go with
  // the offered one.
  buttonYesOffered->Owner().SetActive(isOfferEnabled);
  buttonYes->Owner().SetActive(!isOfferEnabled);
  onSaleImage->SetActive(isOfferEnabled);
  oldPriceText->Owner().SetActive(isOfferEnabled);
  if (isOfferEnabled) timerText->CheckOffer("Sale ends in : ");
}

void PopupRemoveAds::Close() {
  CloseablePopup::Close();
  // A second click during the 0.3 seconds of shrinking stops here; otherwise it would start
  // another animation and notify twice.
  if (closing_) return;
  closing_ = true;
  engine::Tweens::Scale(panel->GetTransform(), 0.0f, 0.3)
      .SetEase(engine::Ease::InBack)
      .OnComplete([this] {
        // Runs only when the panel has finished shrinking, so the closed callback comes after the
        // animation and not at the click.
        Owner().SetActive(false);
        DestroyAndNotify(onClosed_);
      });
  PlaySwish();
  AudioManager::PlayButtonClick();
}

void PopupRemoveAds::PlaySwish() {
  // Without an audio manager the popup works silently.
  if (AudioManager* audio = AudioManager::instance()) audio->Play(swishAudio);
}

// Only logs the click; the grants are made by the purchase handlers below.
void PopupRemoveAds::YesButtonClicked() {
  engine::Log::Info("PopupRemoveAds -> Yes Button clicked...");
}

// An exception from HandToShop passes through this and the other purchase handlers to their
// caller, so a missing shop is not mistaken for a completed grant.
void PopupRemoveAds::RemoveAdsPurchased() { HandToShop(&ShopManager::OnRemoveAdsPurchased); }

// The OnSale handlers use the ByOffer grants. None of them looks at isOfferEnabled: the handler
// that is called alone decides the grant.
void PopupRemoveAds::RemoveAdsPurchasedOnSale() {
  HandToShop(&ShopManager::OnRemoveAdsPurchasedByOffer);
}

void PopupRemoveAds::SaleGoodPurchased() { HandToShop(&ShopManager::OnGoodChoicePurchased); }

void PopupRemoveAds::SaleGoodPurchasedOnSale() {
  HandToShop(&ShopManager::OnGoodChoicePurchasedByOffer);
}

void PopupRemoveAds::SaleMayorPurchased() { HandToShop(&ShopManager::OnMayorChoicePurchased); }

void PopupRemoveAds::SaleMayorPurchasedOnSale() {
  HandToShop(&ShopManager::OnMayorChoicePurchasedByOffer);
}

}  // namespace game

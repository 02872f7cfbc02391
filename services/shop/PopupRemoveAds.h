// PopupRemoveAds is the offer popup of remove-ads and of the two bundle sales: in the sale layout
// (while the sale window is open) the sale purchase button with the sale badge, the regular
// price from the store and the countdown; otherwise the regular purchase button. Its purchase
// callbacks, bound in the scene to the popup's purchase buttons, hand the purchase to the shop's
// grants and leave the popup open. The menu's offer button, the menu visit and the gameplay
// screen create it for the popup queue. Main thread only; the engine owns the popup.
#pragma once

#include <boost/describe/class.hpp>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "story/popups/CloseablePopup.h"
#include "story/popups/IGameplayPopup.h"

namespace game {

class RemoveAddsTimerScript;

class PopupRemoveAds : public CloseablePopup, public IGameplayPopup {
 public:
  // Set in the scene.
  engine::Ref<engine::Button> buttonYes, buttonYesOffered, buttonClose;
  engine::Ref<engine::SceneObject> panel;
  engine::AudioClip swishAudio;
  float maxScale = 0.7f;
  engine::Ref<engine::SceneObject> onSaleImage;
  engine::Ref<engine::Label> oldPriceText;
  // Its offerType names the product whose regular price is shown.
  engine::Ref<RemoveAddsTimerScript> timerText;
  bool isOfferEnabled = false;

  // `isOfferPopup`: the sale layout.
  IGameplayPopup& Init(bool isOfferPopup);
  IGameplayPopup& Show(OnClosed onClosed) override;
  void Close() override;
  void YesButtonClicked();

  void RemoveAdsPurchased();
  void RemoveAdsPurchasedOnSale();
  void SaleGoodPurchased();
  void SaleGoodPurchasedOnSale();
  void SaleMayorPurchased();
  void SaleMayorPurchasedOnSale();

 private:
  void Layout();
  void ShowRegularPrice();
  void PlaySwish();

  OnClosed onClosed_;
  bool closing_ = false;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(PopupRemoveAds, (CloseablePopup, IGameplayPopup),
                       (buttonYes, buttonYesOffered, buttonClose, panel, swishAudio, maxScale,
                        onSaleImage, oldPriceText, timerText),
                       (), ())
};

}  // namespace game

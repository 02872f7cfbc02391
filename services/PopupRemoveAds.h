// PopupRemoveAds is the remove-ads offer popup: the regular purchase button, or in the sale
// layout the sale button with the struck regular price. The gameplay screen creates it at its
// turn milestones for the popup queue. The purchase buttons and the sale countdown come with
// the shop and offer work. Main thread only; the engine owns the popup.
#pragma once

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "story/CloseablePopup.h"
#include "story/IGameplayPopup.h"

namespace game {

class PopupRemoveAds : public CloseablePopup, public IGameplayPopup {
 public:
  engine::Ref<engine::Button> buttonYes, buttonYesOffered, buttonClose;
  engine::Ref<engine::SceneObject> panel;
  engine::AudioClip swishAudio;
  float maxScale = 0.7f;
  engine::Ref<engine::SceneObject> onSaleImage;
  engine::Ref<engine::Label> oldPriceText;
  bool isOfferEnabled = false;

  // `isOfferPopup`: the sale layout.
  IGameplayPopup& Init(bool isOfferPopup);
  IGameplayPopup& Show(OnClosed onClosed) override;
  void Close() override;
  void YesButtonClicked();

 private:
  void Layout();

  OnClosed onClosed_;
  bool closing_ = false;
};

}  // namespace game

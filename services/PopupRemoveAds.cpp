/*
 * Takes one remove-ads offer from hidden, through shown, to destroyed. Init wires the buttons and
 * picks the layout, Show keeps the caller's callback and scales the panel in, and Close scales it
 * out before the popup is destroyed and the callback notified. Init has to come before Show,
 * because Layout reads the flag Init stores.
 */
#include "services/PopupRemoveAds.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/tween/Tweens.h"
#include "foundation/AudioManager.h"

namespace game {

using Tarvo::TarvoLibs::Utils::AudioManager;

IGameplayPopup& PopupRemoveAds::Init(bool isOfferPopup) {
  Owner().SetActive(false);
  buttonYes->AddListener([this] { YesButtonClicked(); });
  buttonClose->AddListener([this] { Close(); });
  isOfferEnabled = isOfferPopup;
  return *this;
}

IGameplayPopup& PopupRemoveAds::Show(OnClosed onClosed) {
  onClosed_ = std::move(onClosed);
  OpenAndScaleIn(*panel, maxScale, 0.3);
  if (AudioManager* audio = AudioManager::instance()) audio->Play(swishAudio);
  Layout();
  return *this;
}

void PopupRemoveAds::Layout() {
  buttonYesOffered->Owner().SetActive(isOfferEnabled);
  buttonYes->Owner().SetActive(!isOfferEnabled);
  onSaleImage->SetActive(isOfferEnabled);
  oldPriceText->Owner().SetActive(isOfferEnabled);
}

void PopupRemoveAds::Close() {
  CloseablePopup::Close();
  // A second tap during the 0.3 s shrink stops here, so one popup starts one closing tween and one
  // notification.
  if (closing_) return;
  closing_ = true;
  engine::Tweens::Scale(panel->GetTransform(), 0.0f, 0.3)
      .SetEase(engine::Ease::InBack)
      .OnComplete([this] {
        Owner().SetActive(false);
        DestroyAndNotify(onClosed_);
      });
  if (AudioManager* audio = AudioManager::instance()) audio->Play(swishAudio);
  AudioManager::PlayButtonClick();
}

void PopupRemoveAds::YesButtonClicked() {
  engine::Log::Info("PopupRemoveAds -> Yes Button clicked...");
}

}  // namespace game

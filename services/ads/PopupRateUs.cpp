/*
 * Collects a star rating, stores it in the preferences and then closes itself. Init wires the
 * buttons and hides the popup, so it must run before Show, which keeps the caller's callback. Star
 * clicks change only curStar and the sprites until Submit reads curStar. Closing plays an
 * animation first, and only its completion destroys the popup and notifies the callback.
 */
#include "services/ads/PopupRateUs.h"

#include <string>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "foundation/AudioManager.h"
#include "story/data/DataManagerNEW.h"

namespace game {

IGameplayPopup& PopupRateUs::Init() {
  Owner().SetActive(false);
  for (size_t i = 0; i < stars.size(); ++i) {
    stars[i]->AddListener([this, i] { StarClicked(static_cast<int>(i)); });
  }
  submitButton->AddListener([this] { Submit(); });
  return *this;
}

// Index 2 gives curStar 3, with stars 0 to 2 full and the others empty.
void PopupRateUs::StarClicked(int index) {
  curStar = index + 1;
  for (size_t j = 0; j < stars.size(); ++j) {
    if (auto* image = stars[j]->Owner().GetComponent<engine::Image>()) {
      image->SetSprite(static_cast<int>(j) <= index ? starFull : starEmpty);
    }
  }
}

IGameplayPopup& PopupRateUs::Show(OnClosed onClosed) {
  onClosed_ = std::move(onClosed);
  OpenAndScaleIn(*popUp);
  return *this;
}

void PopupRateUs::Close() {
  CloseablePopup::Close();
  // A second call during the animation stops here, otherwise the popup would be destroyed and its
  // callback notified twice.
  if (closing_) return;
  closing_ = true;
  engine::Tweens::Scale(popUp->GetTransform(), 0.0f, 0.5)
      .SetEase(engine::Ease::InBack)
      .SetRealTime()
      .OnComplete([this] {
        Tarvo::TarvoLibs::Utils::AudioManager::PlayButtonClick();
        DestroyAndNotify(onClosed_);
      });
}

void PopupRateUs::Submit() {
  // Disabled first, so that another click during the closing animation cannot fill a second slot.
  submitButton->SetInteractable(false);
  if (curStar >= 4)
    engine::Application::OpenUrl("market://details?id=" + engine::Application::Identifier());
  if (curStar == 5) engine::Prefs::SetInt("rate_us_shown", 1);
  int slot = 0;
  if (!engine::Prefs::HasKey("last_rateus_gave_star_count_1")) {
    slot = 1;
  } else if (!engine::Prefs::HasKey("last_rateus_gave_star_count_2")) {
    slot = 2;
  } else {
    // With all three slots taken, slot stays 0 and nothing is recorded, but the prompting still
    // ends.
    if (!engine::Prefs::HasKey("last_rateus_gave_star_count_3")) slot = 3;
    engine::Prefs::SetInt("rate_us_shown", 1);
  }
  engine::Log::Info("RateUS : " + (slot > 0 ? std::to_string(slot) : std::string("000")));
  if (slot > 0) {
    const std::string n = std::to_string(slot);
    engine::Prefs::SetInt("last_rateus_gave_star_count_" + n, curStar);
    engine::Prefs::SetInt("last_rateus_life_number_" + n, DataManagerNEW::LastSuccessFrameIndex());
  }
  Close();
}

}  // namespace game

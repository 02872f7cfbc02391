/*
 * Offers gems for rewarded ads. Open shows the popup only with an ad loaded, WatchGemAd checks
 * again because the ad may be gone by the time of the tap, and the reward callback pays the gems.
 * Close shrinks the popup and then hides it, so it can be opened again.
 */
#include "services/ads/AdPopup.h"

#include "engine/tween/Tweens.h"
#include "foundation/AudioManager.h"
#include "services/ads/MaxController.h"
#include "services/shop/ShopManager.h"
#include "story/data/DataManagerNEW.h"

namespace game {
namespace {

constexpr int kGemsPerAd = 25;

}  // namespace

using Tarvo::TarvoLibs::Utils::AudioManager;

void AdPopup::Awake() {
  buttonWatch->AddListener([this] { WatchGemAd(); });
  buttonClose->AddListener([this] { Close(); });
}

void AdPopup::Open() {
  MaxController* max = MaxController::instance();
  if (!max || !max->IsRewardedReady()) return;
  Owner().SetActive(true);
  engine::Tweens::Scale(popup->GetTransform(), maxScale, 0.3).SetEase(engine::Ease::OutBack);
  PlaySwish();
  CloseablePopup::Open();
}

void AdPopup::Close() {
  CloseablePopup::Close();
  // The tween ends 0.3 s later, so it holds a reference that can be tested instead of a bare this.
  engine::Ref<engine::SceneObject> self(&Owner());
  engine::Tweens::Scale(popup->GetTransform(), 0.0f, 0.3)
      .SetEase(engine::Ease::InBack)
      .OnComplete([self] {
        if (self) self->SetActive(false);
      });
  PlaySwish();
  AudioManager::PlayButtonClick();
}

void AdPopup::AnimateCoin() { ShopManager::FlyGemsFromMiddle(); }

void AdPopup::WatchGemAd() {
  MaxController* max = MaxController::instance();
  if (!max || !max->IsRewardedReady()) return;
  engine::Ref<AdPopup> self(this);
  max->ShowRewarded([self] {
    if (self) self->AnimateCoin();
    // Outside the check above: the gems are paid even if the popup is gone, and only the animation
    // is skipped. A balance of 100 becomes 125.
    DataManagerNEW::SetDiamonds(DataManagerNEW::Diamonds() + kGemsPerAd);
  });
}

void AdPopup::PlaySwish() {
  if (AudioManager* audio = AudioManager::instance()) audio->Play(swishAudio);
}

}  // namespace game

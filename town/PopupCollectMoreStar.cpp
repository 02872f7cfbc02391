/*
 * Fills the hidden panel with its texts and then scales it in with two sounds. Init comes before
 * Show, and Show keeps the callback that CloseDefaultActions later hands to DestroyAndNotify.
 */
#include "town/PopupCollectMoreStar.h"

#include "foundation/AudioManager.h"
#include "foundation/WaitAndDoUtil.h"

namespace game {
namespace {

using Tarvo::TarvoLibs::Utils::AudioManager;

}  // namespace

IGameplayPopup& PopupCollectMoreStar::Init(const std::string& message, int num1, int num2) {
  Owner().SetActive(false);
  engine::Ref<PopupCollectMoreStar> self(this);
  button->AddListener([self] {
    if (self) self->Close();
  });
  textMessage->SetText(message);
  // With num1 3 and num2 10 the label reads 3/10.
  textStar->SetText(std::to_string(num1) + "/" + std::to_string(num2));
  return *this;
}

IGameplayPopup& PopupCollectMoreStar::Show(OnClosed onClosed) {
  onClosed_ = std::move(onClosed);
  OpenAndScaleIn(*panel);
  // Real time keeps this second sound 0.1 s behind the show sound even if game time is slowed.
  Tarvo::TarvoLibs::Utils::WaitAndDoUtil::WaitAndDoRealtime(*this, 0.1f, [] {
    if (AudioManager* audio = AudioManager::instance()) {
      audio->PlayGameplaySound("achievement_kazanmak");
    }
  });
  if (AudioManager* audio = AudioManager::instance()) {
    audio->PlaySound(AudioManager::SoundType::popupShow);
  }
  return *this;
}

void PopupCollectMoreStar::CloseDefaultActions() { DestroyAndNotify(onClosed_); }

}  // namespace game

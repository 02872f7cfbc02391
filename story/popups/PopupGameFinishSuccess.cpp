/*
 * Fills the popup with the success text and a picture chosen by house, then shows it with two
 * sounds. Init hides the object and wires the button to Close; Show stores the callback that Close
 * later hands to DestroyAndNotify.
 */
#include "story/popups/PopupGameFinishSuccess.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"
#include "foundation/AudioManager.h"
#include "foundation/WaitAndDoUtil.h"
#include "story/content/MyConstants.h"
#include "story/data/HousesSaveData.h"

namespace game {
namespace {

using Tarvo::TarvoLibs::Utils::AudioManager;

// Looks for the choice in both lists of the first saved house. With no saved houses the answer is
// false, which selects edwardVeziSprite.
bool PickedJack() {
  const auto& houses = HousesSaveData::DataContainer().Houses();
  if (houses.empty()) return false;
  const HouseData& house = houses[0];
  auto holds = [](const std::vector<int>& list) {
    return std::find(list.begin(), list.end(), MyConstants::CHOICE_JACK_ST) != list.end();
  };
  return holds(house.selectedStoryChoices) || holds(house.selectedStoryChoicesManualRewarded);
}

}  // namespace

IGameplayPopup& PopupGameFinishSuccess::Init(int houseIndex, const std::string& successText) {
  Owner().SetActive(false);
  engine::Ref<PopupGameFinishSuccess> self(this);
  // The listener holds a Ref, so a click after the popup is gone does nothing.
  button->AddListener([self] {
    if (self) self->Close();
  });
  textMessage->SetText(successText + "\n You must play the remaining turns to complete this life.");
  // With no pictures set, even house 0 keeps the image already there, as does a house missing from
  // the map.
  if (!spritesBG.empty()) {
    if (houseIndex != 0) {
      if (auto found = spritesBG.find(houseIndex); found != spritesBG.end()) {
        imageCharacterBg->SetSprite(found->second);
      }
    } else {
      imageCharacterBg->SetSprite(PickedJack() ? jackVeziSprite : edwardVeziSprite);
    }
  }
  return *this;
}

IGameplayPopup& PopupGameFinishSuccess::Show(OnClosed onClosed) {
  onClosed_ = std::move(onClosed);
  OpenAndScaleIn(*panel);
  if (AudioManager* audio = AudioManager::instance()) {
    audio->PlaySound(AudioManager::SoundType::popupShow);
  }
  // The instance is looked up again after the wait, since the one found above may be gone by then.
  Tarvo::TarvoLibs::Utils::WaitAndDoUtil::WaitAndDoRealtime(*this, 0.1f, [] {
    if (AudioManager* audio = AudioManager::instance()) {
      audio->PlayGameplaySound("achievement_kazanmak");
    }
  });
  return *this;
}

void PopupGameFinishSuccess::Close() { DestroyAndNotify(onClosed_); }

}  // namespace game

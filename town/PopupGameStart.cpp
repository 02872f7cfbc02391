/*
 * Fills the popup for one house, opens it, and ends it in one of two ways: accepting saves the
 * house's key and passes on the callback kept by Show, while dismissing passes on an empty one.
 */
#include "town/PopupGameStart.h"

#include "engine/Prefs.h"
#include "story/data/HousesSaveData.h"
#include "town/FrameScript.h"

namespace game {

void PopupGameStart::StoreAccepted(int frameIndex) {
  engine::Prefs::SetInt(FrameScript::PopupAcceptedKey(frameIndex), 1);
  engine::Prefs::Save();
}

IGameplayPopup& PopupGameStart::Init(const std::string& storyName, const std::string& introText,
                                     int pFrameIndex) {
  Owner().SetActive(false);
  frameIndex = pFrameIndex;
  const auto& houses = HousesSaveData::DataContainer().Houses();
  // An index of -1, or one equal to the number of houses, leaves the panel's colours untouched.
  // The pictures below have their own bound, so either can be set without the other.
  if (statPanelBG && frameIndex >= 0 && static_cast<size_t>(frameIndex) < houses.size()) {
    statPanelBG->SetStatPanelBGColor(true, houses[static_cast<size_t>(frameIndex)].characterData);
  }
  if (frameIndex >= 0 && static_cast<size_t>(frameIndex) < characters.size() &&
      characters[static_cast<size_t>(frameIndex)]) {
    characters[static_cast<size_t>(frameIndex)]->SetActive(true);
  }
  if (textTitle) textTitle->SetText(storyName);
  if (textMessage) textMessage->SetText(introText);
  return *this;
}

IGameplayPopup& PopupGameStart::Show(OnClosed onClosed) {
  onClosed_ = std::move(onClosed);
  OpenAndScaleIn(*panel);
  PlayShowSound(0.1f);
  return *this;
}

void PopupGameStart::ButtonStartLife_Clicked() {
  if (HasEnded()) return;
  // Saved before the callback is handed on, so whatever it starts already finds the acceptance
  // stored.
  StoreAccepted(frameIndex);
  DestroyAndNotify(onClosed_);
}

void PopupGameStart::ButtonClose_Clicked() {
  OnClosed none;
  DestroyAndNotify(none);
}

void PopupGameStart::Close() { ButtonStartLife_Clicked(); }

}  // namespace game

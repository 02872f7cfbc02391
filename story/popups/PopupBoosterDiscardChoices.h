// PopupBoosterDiscardChoices is the discard booster's popup: a copy of the four choices on
// screen, of which the player picks two; 0.3 s after the second pick it charges the booster (a
// free discard, else 40 gems, else nothing when an ad paid for it), closes and has the gameplay
// screen redraw exactly those two slots, all in one step. Closing it earlier charges nothing and
// redraws nothing. Main thread only; the engine owns the popup.
#pragma once

#include <boost/describe/class.hpp>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "story/choices/ChoiceManager.h"
#include "story/gameplay/ChoiceButton.h"
#include "story/popups/CloseablePopup.h"
#include "story/popups/IGameplayPopup.h"

namespace game {

class PopupBoosterDiscardChoices : public CloseablePopup, public IGameplayPopup {
 public:
  engine::Ref<engine::SceneObject> panel;
  std::vector<engine::Ref<ChoiceButton>> fakeChoices;
  // The picked slots, in the order they were picked.
  ChoiceManager::DiscardedSlots dictSelectedChoice;

  // Copies the texts and icons of the screen's slots; an empty slot's copy is hidden.
  IGameplayPopup& Init(const std::vector<engine::Ref<ChoiceButton>>& realChoiceButtons);
  IGameplayPopup& Show(OnClosed onClosed) override;
  void Close() override;
  void ButtonClose_Clicked();
  void Choice_Clicked(int index);

 protected:
  void Awake() override;

 private:
  void Discard();

  OnClosed onClosed_;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(PopupBoosterDiscardChoices, (CloseablePopup, IGameplayPopup),
                       (panel, fakeChoices), (), ())
};

}  // namespace game

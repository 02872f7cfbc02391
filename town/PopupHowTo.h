// PopupHowTo is the help popup of the menu's help button: four slides that the player pages
// through with next and previous buttons, and the gem price of each of the five boosters. Each
// press of the help button creates a fresh copy, which starts from the template's layout and
// destroys itself when closed. Main thread only; the engine owns the popup.
#pragma once

#include <boost/describe/class.hpp>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Label.h"
#include "story/popups/CloseablePopup.h"
#include "story/popups/IGameplayPopup.h"
#include "town/HowToManager.h"

namespace game {

class PopupHowTo : public CloseablePopup, public IGameplayPopup {
 public:
  engine::Ref<engine::SceneObject> panel;
  HowToManager::Objects slayts;
  HowToManager::Objects placeHolders;
  engine::Ref<engine::Label> textGemAmountRefresh;
  engine::Ref<engine::Label> textGemAmountDiscard;
  engine::Ref<engine::Label> textGemAmountHealthPotion;
  engine::Ref<engine::Label> textGemAmountSkill;
  engine::Ref<engine::Label> textGemAmountAddTurn;

  // Leaves the popup hidden with the booster prices in their labels.
  IGameplayPopup& Init();
  IGameplayPopup& Show(OnClosed onClosed) override;
  // The back key and the close button: the popup goes and `onClosed` runs.
  void Close() override;
  void ButtonClose_Clicked() { Close(); }
  void ButtonNext_Clicked(int indexSlayt) {
    HowToManager::SlideNext(slayts, placeHolders, indexSlayt);
  }
  void ButtonPrev_Clicked(int indexSlayt) {
    HowToManager::SlidePrev(slayts, placeHolders, indexSlayt);
  }

 private:
  OnClosed onClosed_;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(PopupHowTo, (CloseablePopup, IGameplayPopup),
                       (panel, slayts, placeHolders, textGemAmountRefresh, textGemAmountDiscard,
                        textGemAmountHealthPotion, textGemAmountSkill, textGemAmountAddTurn),
                       (), ())
};

}  // namespace game

#include "town/TownPeripheryComponents.h"

#include "engine/ComponentRegistry.h"
#include "town/HowToManager.h"
#include "town/PopupHowTo.h"

namespace game {

void TownPeripheryComponents::Register(engine::ComponentRegistry& r) {
  r.Register<HowToManager>("HowToManager")
      .Field("slayts", &HowToManager::slayts)
      .Field("placeHolders", &HowToManager::placeHolders)
      .Operation("ButtonNext_Clicked", &HowToManager::ButtonNext_Clicked)
      .Operation("ButtonPrev_Clicked", &HowToManager::ButtonPrev_Clicked);
  r.Register<PopupHowTo>("PopupHowTo")
      .Inherit("CloseablePopup")
      .Field("panel", &PopupHowTo::panel)
      .Field("slayts", &PopupHowTo::slayts)
      .Field("placeHolders", &PopupHowTo::placeHolders)
      .Field("textGemAmountRefresh", &PopupHowTo::textGemAmountRefresh)
      .Field("textGemAmountDiscard", &PopupHowTo::textGemAmountDiscard)
      .Field("textGemAmountHealthPotion", &PopupHowTo::textGemAmountHealthPotion)
      .Field("textGemAmountSkill", &PopupHowTo::textGemAmountSkill)
      .Field("textGemAmountAddTurn", &PopupHowTo::textGemAmountAddTurn)
      .Operation("ButtonClose_Clicked", &PopupHowTo::ButtonClose_Clicked)
      .Operation("ButtonNext_Clicked", &PopupHowTo::ButtonNext_Clicked)
      .Operation("ButtonPrev_Clicked", &PopupHowTo::ButtonPrev_Clicked);
}

}  // namespace game

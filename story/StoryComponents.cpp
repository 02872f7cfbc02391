/*
 * Binds the type names that documents use to C++ classes, adding for some of them a base type,
 * their described fields, extra fields and named handlers. The public entry point runs three
 * file-local helpers in turn, for managers and popups, for widgets and for the gameplay screen,
 * and they share nothing but the registry passed through. A base is named by a string, and the
 * bases used here are registered ahead of the types that inherit them. The name strings are
 * independent of the C++ identifiers, so renaming a class or handler leaves the registered name as
 * it was.
 */
#include "story/StoryComponents.h"

#include "engine/document/ComponentRegistration.h"
#include "story/choices/ChoiceManager.h"
#include "story/data/CurrentGameDatas.h"
#include "story/data/DataManagerNEW.h"
#include "story/data/TaskManager.h"
#include "story/gameplay/BoosterButton.h"
#include "story/gameplay/ChoiceButton.h"
#include "story/gameplay/GamePlayManager.h"
#include "story/gameplay/ImageFillExtended.h"
#include "story/gameplay/StatChangeAmountShower.h"
#include "story/gameplay/StatPanelBG.h"
#include "story/gameplay/TaskScript.h"
#include "story/popups/CloseablePopup.h"
#include "story/popups/PopupBoosterDiscardChoices.h"
#include "story/popups/PopupGameFinish.h"
#include "story/popups/PopupGameFinishSuccess.h"
#include "story/popups/PopupManager.h"
#include "story/popups/PopupResult.h"
#include "story/popups/PopupResultWithIcons.h"

namespace game {
namespace {

void RegisterStory(engine::ComponentRegistry& r) {
  // The first five types are registered by name alone, without fields or operations.
  engine::RegisterComponent<DataManagerNEW>(r, "DataManagerNEW");
  engine::RegisterComponent<TaskManager>(r, "TaskManager");
  engine::RegisterComponent<ChoiceManager>(r, "ChoiceManager");
  engine::RegisterComponent<CurrentGameDatas>(r, "CurrentGameDatas");
  engine::RegisterComponent<CloseablePopup>(r, "CloseablePopup");
  engine::RegisterComponent<PopupManager>(r, "PopupManager").DescribedFields();
  engine::RegisterComponent<PopupResult>(r, "PopupResult")
      .Inherit("CloseablePopup")
      .DescribedFields();
  // Builds a chain of two steps: this type inherits PopupResult, which itself inherits
  // CloseablePopup.
  engine::RegisterComponent<PopupResultWithIcons>(r, "PopupResultWithIcons")
      .Inherit("PopupResult")
      .DescribedFields();
  // An operation pairs a string with a member function, so a handler that is not listed here has
  // no name in the registry.
  engine::RegisterComponent<PopupGameFinish>(r, "PopupGameFinish")
      .Inherit("CloseablePopup")
      .DescribedFields()
      .Operation("ButtonRetry_Clicked", &PopupGameFinish::ButtonRetry_Clicked)
      .Operation("ButtonAdd3Turn_Clicked", &PopupGameFinish::ButtonAdd3Turn_Clicked)
      .Operation("ButtonNext_Clicked", &PopupGameFinish::ButtonNext_Clicked);
  engine::RegisterComponent<PopupGameFinishSuccess>(r, "PopupGameFinishSuccess")
      .Inherit("CloseablePopup")
      .DescribedFields();
  engine::RegisterComponent<PopupBoosterDiscardChoices>(r, "PopupBoosterDiscardChoices")
      .Inherit("CloseablePopup")
      .DescribedFields()
      .Operation("ButtonClose_Clicked", &PopupBoosterDiscardChoices::ButtonClose_Clicked);
}

void RegisterWidgets(engine::ComponentRegistry& r) {
  engine::RegisterComponent<BoosterButton>(r, "BoosterButton").DescribedFields();
  engine::RegisterComponent<ChoiceButton>(r, "ChoiceButton")
      .DescribedFields()
      .Operation("Button_Clicked", &ChoiceButton::Button_Clicked);
  // The extra field "value" is bound to a setter instead of a data member, so assigning it runs
  // SetValue.
  engine::RegisterComponent<ImageFillExtended>(r, "ImageFillExtended")
      .DescribedFields()
      .Field("value", &ImageFillExtended::SetValue);
  engine::RegisterComponent<StatChangeAmountShower>(r, "StatChangeAmountShower").DescribedFields();
  engine::RegisterComponent<TaskScript>(r, "TaskScript").DescribedFields();
  engine::RegisterComponent<StatPanelBG>(r, "StatPanelBG").DescribedFields();
}

void RegisterGamePlay(engine::ComponentRegistry& r) {
  using G = GamePlayManager;
  engine::RegisterComponent<G>(r, "GamePlayManager")
      .DescribedFields()
      .Operation("BoosterRefreshButton_Clicked", &G::BoosterRefreshButton_Clicked)
      .Operation("BoosterDiscardChoiceButton_Clicked", &G::BoosterDiscardChoiceButton_Clicked)
      .Operation("BoosterHealthPotionButton_Clicked", &G::BoosterHealthPotionButton_Clicked)
      .Operation("BoosterSkillButton_Clicked", &G::BoosterSkillButton_Clicked)
      .Operation("BoosterAddTurnButton_Clicked", &G::BoosterAddTurnButton_Clicked);
}

}  // namespace

// RegisterStory goes first because it holds the base types.
void StoryComponents::Register(engine::ComponentRegistry& r) {
  RegisterStory(r);
  RegisterWidgets(r);
  RegisterGamePlay(r);
}

}  // namespace game

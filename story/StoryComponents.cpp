#include "story/StoryComponents.h"

#include "engine/ComponentRegistry.h"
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
  r.Register<DataManagerNEW>("DataManagerNEW");
  r.Register<TaskManager>("TaskManager");
  r.Register<ChoiceManager>("ChoiceManager");
  r.Register<CurrentGameDatas>("CurrentGameDatas");
  r.Register<CloseablePopup>("CloseablePopup");
  r.Register<PopupManager>("PopupManager")
      .Field("resultPopupParent", &PopupManager::resultPopupParent)
      .Field("popupResult", &PopupManager::popupResult)
      .Field("popupResultWithIcons", &PopupManager::popupResultWithIcons)
      .Field("statChangeAmountShowerPrefab", &PopupManager::statChangeAmountShowerPrefab);
  r.Register<PopupResult>("PopupResult")
      .Inherit("CloseablePopup")
      .Field("textField", &PopupResult::textField)
      .Field("statValueFields", &PopupResult::statValueFields)
      .Field("statColorRed", &PopupResult::statColorRed)
      .Field("statColorGreen", &PopupResult::statColorGreen)
      .Field("button", &PopupResult::button)
      .Field("panel", &PopupResult::panel)
      .Field("progressbarParent", &PopupResult::progressbarParent)
      .Field("transformAlbum", &PopupResult::transformAlbum)
      .Field("imageAlbum", &PopupResult::imageAlbum)
      .Field("placeHolderAlbumNewPosition", &PopupResult::placeHolderAlbumNewPosition);
  r.Register<PopupResultWithIcons>("PopupResultWithIcons")
      .Inherit("PopupResult")
      .Field("iconTexts", &PopupResultWithIcons::iconTexts);
  r.Register<PopupGameFinish>("PopupGameFinish")
      .Inherit("CloseablePopup")
      .Field("panel", &PopupGameFinish::panel)
      .Field("textTitle", &PopupGameFinish::textTitle)
      .Field("textMessage", &PopupGameFinish::textMessage)
      .Field("panelElements", &PopupGameFinish::panelElements)
      .Field("statPanelBG", &PopupGameFinish::statPanelBG)
      .Field("panel3ButtonPanel", &PopupGameFinish::panel3ButtonPanel)
      .Field("panel2ButtonPanel", &PopupGameFinish::panel2ButtonPanel)
      .Field("textRetryIn2Buttons", &PopupGameFinish::textRetryIn2Buttons)
      .Field("textNextIn2Buttons", &PopupGameFinish::textNextIn2Buttons)
      .Field("textRetryIn3Buttons", &PopupGameFinish::textRetryIn3Buttons)
      .Field("textNextIn3Buttons", &PopupGameFinish::textNextIn3Buttons)
      .Field("textFeeOnExtraTurnsButton", &PopupGameFinish::textFeeOnExtraTurnsButton)
      .Field("emptyStars", &PopupGameFinish::emptyStars)
      .Field("fullStars", &PopupGameFinish::fullStars)
      .Field("tasks", &PopupGameFinish::tasks)
      .Field("characters", &PopupGameFinish::characters)
      .Operation("ButtonRetry_Clicked", &PopupGameFinish::ButtonRetry_Clicked)
      .Operation("ButtonAdd3Turn_Clicked", &PopupGameFinish::ButtonAdd3Turn_Clicked)
      .Operation("ButtonNext_Clicked", &PopupGameFinish::ButtonNext_Clicked);
  r.Register<PopupGameFinishSuccess>("PopupGameFinishSuccess")
      .Inherit("CloseablePopup")
      .Field("textMessage", &PopupGameFinishSuccess::textMessage)
      .Field("button", &PopupGameFinishSuccess::button)
      .Field("panel", &PopupGameFinishSuccess::panel)
      .Field("imageCharacterBg", &PopupGameFinishSuccess::imageCharacterBg)
      .Field("spritesBG", &PopupGameFinishSuccess::spritesBG)
      .Field("jackVeziSprite", &PopupGameFinishSuccess::jackVeziSprite)
      .Field("edwardVeziSprite", &PopupGameFinishSuccess::edwardVeziSprite);
  r.Register<PopupBoosterDiscardChoices>("PopupBoosterDiscardChoices")
      .Inherit("CloseablePopup")
      .Field("panel", &PopupBoosterDiscardChoices::panel)
      .Field("fakeChoices", &PopupBoosterDiscardChoices::fakeChoices)
      .Operation("ButtonClose_Clicked", &PopupBoosterDiscardChoices::ButtonClose_Clicked);
}

void RegisterWidgets(engine::ComponentRegistry& r) {
  r.Register<BoosterButton>("BoosterButton")
      .Field("button", &BoosterButton::button)
      .Field("iconAd", &BoosterButton::iconAd)
      .Field("iconGem", &BoosterButton::iconGem)
      .Field("textGemAmount", &BoosterButton::textGemAmount)
      .Field("freeBoosterBG", &BoosterButton::freeBoosterBG)
      .Field("textFreeBooster", &BoosterButton::textFreeBooster)
      .Field("boosterType", &BoosterButton::boosterType)
      .Field("textskillBoosterStat", &BoosterButton::textskillBoosterStat);
  r.Register<ChoiceButton>("ChoiceButton")
      .Field("choiceIndex", &ChoiceButton::choiceIndex)
      .Field("button", &ChoiceButton::button)
      .Field("text", &ChoiceButton::text)
      .Field("rewardedIcon", &ChoiceButton::rewardedIcon)
      .Field("gemIcon", &ChoiceButton::gemIcon)
      .Field("conditionsForTopChoice", &ChoiceButton::conditionsForTopChoice)
      .Field("testSignItisStory", &ChoiceButton::testSignItisStory)
      .Operation("Button_Clicked", &ChoiceButton::Button_Clicked);
  r.Register<ImageFillExtended>("ImageFillExtended")
      .Field("minWidth", &ImageFillExtended::minWidth)
      .Field("maxWidth", &ImageFillExtended::maxWidth)
      .Field("changeColor", &ImageFillExtended::changeColor)
      .Field("colorGradient", &ImageFillExtended::colorGradient)
      .Field("image", &ImageFillExtended::image)
      .Field("title", &ImageFillExtended::title)
      .Field("transformChangeAmount", &ImageFillExtended::transformChangeAmount)
      .Field("imageNegative", &ImageFillExtended::imageNegative)
      .Field("colorGradientNegative", &ImageFillExtended::colorGradientNegative)
      .Field("value", &ImageFillExtended::SetValue);
  r.Register<StatChangeAmountShower>("StatChangeAmountShower")
      .Field("rt", &StatChangeAmountShower::rt)
      .Field("textField", &StatChangeAmountShower::textField)
      .Field("colorRed", &StatChangeAmountShower::colorRed)
      .Field("colorGreen", &StatChangeAmountShower::colorGreen)
      .Field("outlinedMaterial", &StatChangeAmountShower::outlinedMaterial);
  r.Register<TaskScript>("TaskScript")
      .Field("fillArea", &TaskScript::fillArea)
      .Field("text", &TaskScript::text)
      .Field("iconGem", &TaskScript::iconGem)
      .Field("iconTick", &TaskScript::iconTick)
      .Field("iconStarFull", &TaskScript::iconStarFull)
      .Field("splitterStar", &TaskScript::splitterStar)
      .Field("splitterGem", &TaskScript::splitterGem)
      .Field("textFeeStar", &TaskScript::textFeeStar)
      .Field("textFeeGem", &TaskScript::textFeeGem);
  r.Register<StatPanelBG>("StatPanelBG")
      .Field("statPanelBGFeather", &StatPanelBG::statPanelBGFeather)
      .Field("statPanelBGColor", &StatPanelBG::statPanelBGColor);
}

void RegisterGamePlay(engine::ComponentRegistry& r) {
  using G = GamePlayManager;
  r.Register<G>("GamePlayManager")
      .Field("canvasGroupTopBluredImage", &G::canvasGroupTopBluredImage)
      .Field("mainContainer", &G::mainContainer)
      .Field("nameField", &G::nameField)
      .Field("avatarFrameHolder", &G::avatarFrameHolder)
      .Field("avatar", &G::avatar)
      .Field("arrStarOnAvatarEmpty", &G::arrStarOnAvatarEmpty)
      .Field("arrStarOnAvatarFull", &G::arrStarOnAvatarFull)
      .Field("starProgressValue", &G::starProgressValue)
      .Field("statPanelBG", &G::statPanelBG)
      .Field("arrayStatBar", &G::arrayStatBar)
      .Field("happinessIcons", &G::happinessIcons)
      .Field("statBarHappiness", &G::statBarHappiness)
      .Field("statBarHp", &G::statBarHp)
      .Field("statBarB", &G::statBarB)
      .Field("statBarM", &G::statBarM)
      .Field("statBarC", &G::statBarC)
      .Field("statBarA", &G::statBarA)
      .Field("statBarW", &G::statBarW)
      .Field("statBarKarma", &G::statBarKarma)
      .Field("arrTaskObject", &G::arrTaskObject)
      .Field("choiceButtons", &G::choiceButtons)
      .Field("turnObject", &G::turnObject)
      .Field("textTurnTitle", &G::textTurnTitle)
      .Field("textTurnValue", &G::textTurnValue)
      .Field("imageTurnProggressBar", &G::imageTurnProggressBar)
      .Field("boosterRefreshChoices", &G::boosterRefreshChoices)
      .Field("boosterDiscardChoices", &G::boosterDiscardChoices)
      .Field("boosterHealthPotion", &G::boosterHealthPotion)
      .Field("boosterSkill", &G::boosterSkill)
      .Field("boosterAdTurn", &G::boosterAdTurn)
      .Field("arraySkillBoosterStats", &G::arraySkillBoosterStats)
      .Field("popupGameFinish", &G::popupGameFinish)
      .Field("popupBoosterDiscardChoices", &G::popupBoosterDiscardChoices)
      .Field("popupRateUsPrefab", &G::popupRateUsPrefab)
      .Operation("BoosterRefreshButton_Clicked", &G::BoosterRefreshButton_Clicked)
      .Operation("BoosterDiscardChoiceButton_Clicked", &G::BoosterDiscardChoiceButton_Clicked)
      .Operation("BoosterHealthPotionButton_Clicked", &G::BoosterHealthPotionButton_Clicked)
      .Operation("BoosterSkillButton_Clicked", &G::BoosterSkillButton_Clicked)
      .Operation("BoosterAddTurnButton_Clicked", &G::BoosterAddTurnButton_Clicked);
}

}  // namespace

void StoryComponents::Register(engine::ComponentRegistry& r) {
  RegisterStory(r);
  RegisterWidgets(r);
  RegisterGamePlay(r);
}

}  // namespace game

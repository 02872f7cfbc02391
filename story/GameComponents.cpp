/*
 * Tells the engine's component registry which classes scene and template documents may name, and
 * which members and methods they reach on them. Register ties a type to its name, Field a key to a
 * member, Operation a key to a method, and Inherit links a class to the base whose keys it shares.
 * GameComponents::Register runs the groups in order, passing one registry through the local
 * functions and the shop, periphery and ads registrars. The strings are the contract with the
 * documents: a renamed member stops the build here, while a mistyped key still compiles.
 */
#include "story/GameComponents.h"

#include "backend/sdk/game/TarvoApiClientController.h"
#include "backend/sdk/game/TarvoCrossPromoController.h"
#include "engine/ComponentRegistry.h"
#include "services/AdsComponents.h"
#include "services/AdjustController.h"
#include "services/FacebookController.h"
#include "services/ShopComponents.h"
#include "story/BoosterButton.h"
#include "story/ChoiceButton.h"
#include "story/ChoiceManager.h"
#include "story/CloseablePopup.h"
#include "story/CurrentGameDatas.h"
#include "story/DataManagerNEW.h"
#include "story/GamePlayManager.h"
#include "story/ImageFillExtended.h"
#include "story/PopupBoosterDiscardChoices.h"
#include "story/PopupGameFinish.h"
#include "story/PopupGameFinishSuccess.h"
#include "story/PopupManager.h"
#include "story/PopupResult.h"
#include "story/PopupResultWithIcons.h"
#include "story/StatChangeAmountShower.h"
#include "story/StatPanelBG.h"
#include "story/TaskManager.h"
#include "story/TaskScript.h"
#include "town/CoinAnimator.h"
#include "town/DiamondsPanel.h"
#include "town/FrameScript.h"
#include "town/MenuManagerNEW.h"
#include "town/PopupGameStart.h"
#include "town/PopupGameStartSlaytOthers.h"
#include "town/PopupGameStartSlaytVezi.h"
#include "town/PopupHowTo.h"
#include "town/PopupIntro.h"
#include "town/PopupTutorial.h"
#include "town/PopupWarningQuitGame.h"
#include "town/ProgressBarStar.h"
#include "town/TownObject.h"
#include "town/TownPeripheryComponents.h"
#include "town/TutorialManager.h"

namespace game {
namespace {

// Bases stand above the classes that name them: CloseablePopup before the popups, PopupResult
// before PopupResultWithIcons. Keep that order when adding a class, because Inherit refers to its
// base by name only and the compiler does not check it.
void RegisterStory(engine::ComponentRegistry& r) {
  // This and the next three have no keys: a document can place them by name but sets nothing on
  // them through this list.
  r.Register<DataManagerNEW>("DataManagerNEW");
  r.Register<TaskManager>("TaskManager");
  r.Register<ChoiceManager>("ChoiceManager");
  r.Register<CurrentGameDatas>("CurrentGameDatas");
  // Registered without keys of its own, yet needed: the popups in this function and in the town
  // functions name it as their base.
  r.Register<CloseablePopup>("CloseablePopup");
  // The result popups and the amount shower reach the manager as fields, so a document decides
  // which objects it works with. Leaving one out of the document leaves that member at its
  // default.
  r.Register<PopupManager>("PopupManager")
      .Field("resultPopupParent", &PopupManager::resultPopupParent)
      .Field("popupResult", &PopupManager::popupResult)
      .Field("popupResultWithIcons", &PopupManager::popupResultWithIcons)
      .Field("statChangeAmountShowerPrefab", &PopupManager::statChangeAmountShowerPrefab);
  // The button is a plain field and there is no Operation, so a document can hand the popup its
  // button but cannot route a press to one of its methods through this list.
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
  // Lists only what it adds. textField, panel and the other keys come from PopupResult, so a key
  // added there serves this popup too and must not be repeated here.
  r.Register<PopupResultWithIcons>("PopupResultWithIcons")
      .Inherit("PopupResult")
      .Field("iconTexts", &PopupResultWithIcons::iconTexts);
  // The popup has a three-button and a two-button panel, each with its own Retry and Next texts,
  // while there is one operation per action. Buttons of both panels can therefore name the same
  // ButtonRetry_Clicked and ButtonNext_Clicked; the extra-turns action has a single fee text.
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
  // A separate class beside PopupGameFinish, not derived from it: both name CloseablePopup as
  // base, so a key added to one does not appear on the other.
  r.Register<PopupGameFinishSuccess>("PopupGameFinishSuccess")
      .Inherit("CloseablePopup")
      .Field("textMessage", &PopupGameFinishSuccess::textMessage)
      .Field("button", &PopupGameFinishSuccess::button)
      .Field("panel", &PopupGameFinishSuccess::panel)
      .Field("imageCharacterBg", &PopupGameFinishSuccess::imageCharacterBg)
      .Field("spritesBG", &PopupGameFinishSuccess::spritesBG)
      .Field("jackVeziSprite", &PopupGameFinishSuccess::jackVeziSprite)
      .Field("edwardVeziSprite", &PopupGameFinishSuccess::edwardVeziSprite);
  // ButtonClose_Clicked is registered on this class itself, not on CloseablePopup, whose entry has
  // no operations. A popup that closes from a document's button needs its own such line.
  r.Register<PopupBoosterDiscardChoices>("PopupBoosterDiscardChoices")
      .Inherit("CloseablePopup")
      .Field("panel", &PopupBoosterDiscardChoices::panel)
      .Field("fakeChoices", &PopupBoosterDiscardChoices::fakeChoices)
      .Operation("ButtonClose_Clicked", &PopupBoosterDiscardChoices::ButtonClose_Clicked);
}

// No class in this group names a base, so the lines here can be reordered freely, unlike those of
// the popups.
void RegisterWidgets(engine::ComponentRegistry& r) {
  // The fields cover both ways of paying, iconAd and iconGem, along with the free-booster display.
  // boosterType is data from the document, so one class serves the different boosters.
  r.Register<BoosterButton>("BoosterButton")
      .Field("button", &BoosterButton::button)
      .Field("iconAd", &BoosterButton::iconAd)
      .Field("iconGem", &BoosterButton::iconGem)
      .Field("textGemAmount", &BoosterButton::textGemAmount)
      .Field("freeBoosterBG", &BoosterButton::freeBoosterBG)
      .Field("textFreeBooster", &BoosterButton::textFreeBooster)
      .Field("boosterType", &BoosterButton::boosterType)
      .Field("textskillBoosterStat", &BoosterButton::textskillBoosterStat);
  // choiceIndex is set per object in the document, which lets several buttons share this class and
  // the one operation Button_Clicked.
  r.Register<ChoiceButton>("ChoiceButton")
      .Field("choiceIndex", &ChoiceButton::choiceIndex)
      .Field("button", &ChoiceButton::button)
      .Field("text", &ChoiceButton::text)
      .Field("rewardedIcon", &ChoiceButton::rewardedIcon)
      .Field("gemIcon", &ChoiceButton::gemIcon)
      .Field("conditionsForTopChoice", &ChoiceButton::conditionsForTopChoice)
      .Field("testSignItisStory", &ChoiceButton::testSignItisStory)
      .Operation("Button_Clicked", &ChoiceButton::Button_Clicked);
  // The key value is the exception in this file: it is bound to SetValue instead of a member of
  // the same name, so setting it from a document runs that method. The image and gradient keys
  // come in pairs, the second of each ending in Negative.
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
  // PopupManager holds a template of this kind under statChangeAmountShowerPrefab; the keys here
  // are what that template can set.
  r.Register<StatChangeAmountShower>("StatChangeAmountShower")
      .Field("rt", &StatChangeAmountShower::rt)
      .Field("textField", &StatChangeAmountShower::textField)
      .Field("colorRed", &StatChangeAmountShower::colorRed)
      .Field("colorGreen", &StatChangeAmountShower::colorGreen)
      .Field("outlinedMaterial", &StatChangeAmountShower::outlinedMaterial);
  // Star and gem tasks share the class: splitterStar goes with textFeeStar, splitterGem with
  // textFeeGem. A further kind of task would need its own pair of keys.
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
  // Has no base and no operation; its two parts are set from the document.
  r.Register<StatPanelBG>("StatPanelBG")
      .Field("statPanelBGFeather", &StatPanelBG::statPanelBGFeather)
      .Field("statPanelBGColor", &StatPanelBG::statPanelBGColor);
}

// One class with a long list, so a local alias shortens the member pointers. The registered name
// stays the full GamePlayManager, since the documents never see the alias.
void RegisterGamePlay(engine::ComponentRegistry& r) {
  using G = GamePlayManager;
  // Spelling is part of each key: the field is boosterAdTurn while its operation is
  // BoosterAddTurnButton_Clicked, and imageTurnProggressBar has a doubled g. Correcting a string
  // here would cut the documents that use it off from the member. arrayStatBar and the single
  // statBar fields are separate keys as well, so filling one does not fill the other.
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

// Needs RegisterStory to have run first: the start popups below name CloseablePopup, which is
// registered there. Within the function PopupGameStartSlides precedes the two classes that extend
// it.
void RegisterTownMap(engine::ComponentRegistry& r) {
  using M = MenuManagerNEW;
  // Other code depends on some of these being set. The shop deactivates canvasShop after its
  // slide-out, and its gem fly-in goes through CoinAnimator; with either one empty the shop skips
  // that step without an error. buttonRemoveAdsOffer has no matching operation in this list,
  // unlike the back, settings, how-to, decoration and continue buttons. The word order of the
  // operations varies, as in BackButton_Clicked and ButtonSettings_Clicked, so copy a key exactly.
  r.Register<M>("MenuManagerNEW")
      .Field("canvasMenu", &M::canvasMenu)
      .Field("canvasGamePlay", &M::canvasGamePlay)
      .Field("canvasSettings", &M::canvasSettings)
      .Field("canvasShop", &M::canvasShop)
      .Field("framesInMenu", &M::framesInMenu)
      .Field("imageButtonBack", &M::imageButtonBack)
      .Field("buttonBack", &M::buttonBack)
      .Field("imageButtonSettings", &M::imageButtonSettings)
      .Field("buttonSettings", &M::buttonSettings)
      .Field("imageButtonShowDecoration", &M::imageButtonShowDecoration)
      .Field("buttonShowDecoration", &M::buttonShowDecoration)
      .Field("canvasGroupButtonContinueLife", &M::canvasGroupButtonContinueLife)
      .Field("buttonContinueLife", &M::buttonContinueLife)
      .Field("buttonHowTo", &M::buttonHowTo)
      .Field("diamondsPanel", &M::diamondsPanel)
      .Field("collectedStarPanel", &M::collectedStarPanel)
      .Field("collectedStarPanelStar", &M::collectedStarPanelStar)
      .Field("collectedStarPanelValue", &M::collectedStarPanelValue)
      .Field("buttonRemoveAdsOffer", &M::buttonRemoveAdsOffer)
      .Field("imageRemoveAdsOffer", &M::imageRemoveAdsOffer)
      .Field("contentMap", &M::contentMap)
      .Field("disablePanel", &M::disablePanel)
      .Field("clouds", &M::clouds)
      .Field("CoinAnimator", &M::CoinAnimator)
      .Field("avatars", &M::avatars)
      .Field("popupHowTo", &M::popupHowTo)
      .Field("popupGameStart", &M::popupGameStart)
      .Field("popupIntro", &M::popupIntro)
      .Field("popupWarningQuitGame", &M::popupWarningQuitGame)
      .Field("townFurnObjects", &M::townFurnObjects)
      .Field("townObjectSprites", &M::townObjectSprites)
      .Field("townObjectExtraSprites", &M::townObjectExtraSprites)
      .Field("bgShadowFurn0", &M::bgShadowFurn0)
      .Field("progressBarStar", &M::progressBarStar)
      .Field("activePanel", &M::activePanel)
      .Field("horizontalLayoutGroupGemandSarPanel", &M::horizontalLayoutGroupGemandSarPanel)
      .Field("testListSlideMapTargetPositionY", &M::testListSlideMapTargetPositionY)
      .Operation("BackButton_Clicked", &M::BackButton_Clicked)
      .Operation("ButtonSettings_Clicked", &M::ButtonSettings_Clicked)
      .Operation("ButtonHowTo_Clicked", &M::ButtonHowTo_Clicked)
      .Operation("ButtonShowDecoration_Clicked", &M::ButtonShowDecoration_Clicked)
      .Operation("ButtonContinueLife_Clicked", &M::ButtonContinueLife_Clicked)
      .Operation("Test_MapSlider", &M::Test_MapSlider);
  // frameIndex comes from the document, so the frames share one class and one click operation and
  // differ by their data. starsEmpty and starsFull are separate lists to be filled side by side.
  r.Register<FrameScript>("FrameScript")
      .Field("frameIndex", &FrameScript::frameIndex)
      .Field("buttonFrame", &FrameScript::buttonFrame)
      .Field("grayableImages", &FrameScript::grayableImages)
      .Field("starsEmpty", &FrameScript::starsEmpty)
      .Field("starsFull", &FrameScript::starsFull)
      .Field("hand", &FrameScript::hand)
      .Field("lockBG", &FrameScript::lockBG)
      .Field("imageLock", &FrameScript::imageLock)
      .Field("imageLockOpen", &FrameScript::imageLockOpen)
      .Operation("ButtonFrame_Clicked", &FrameScript::ButtonFrame_Clicked);
  // The plain start popup; it does not share the slide keys registered below, only those of
  // CloseablePopup.
  r.Register<PopupGameStart>("PopupGameStart")
      .Inherit("CloseablePopup")
      .Field("panel", &PopupGameStart::panel)
      .Field("textTitle", &PopupGameStart::textTitle)
      .Field("textMessage", &PopupGameStart::textMessage)
      .Field("statPanelBG", &PopupGameStart::statPanelBG)
      .Field("characters", &PopupGameStart::characters)
      .Operation("ButtonStartLife_Clicked", &PopupGameStart::ButtonStartLife_Clicked)
      .Operation("ButtonClose_Clicked", &PopupGameStart::ButtonClose_Clicked);
  using S = PopupGameStartSlides;
  // Three panels with two Next operations between them: Next1_Clicked and Next2_Clicked, against
  // ShowPanel1 to ShowPanel3. Derived popups take over these keys, including
  // ButtonStartLife_Clicked, which is why neither of them lists it again.
  r.Register<S>("PopupGameStartSlides")
      .Inherit("CloseablePopup")
      .Field("panel", &S::panel)
      .Field("canvasGroupImage2", &S::canvasGroupImage2)
      .Field("canvasGroupImage2CloudSmall", &S::canvasGroupImage2CloudSmall)
      .Field("canvasGroupImage2CloudBig", &S::canvasGroupImage2CloudBig)
      .Field("canvasGroupImage2Think", &S::canvasGroupImage2Think)
      .Field("canvasGroupImage3", &S::canvasGroupImage3)
      .Field("canvasGroupImage3CloudSmall", &S::canvasGroupImage3CloudSmall)
      .Field("canvasGroupImage3CloudBig", &S::canvasGroupImage3CloudBig)
      .Field("canvasGroupImage3Think", &S::canvasGroupImage3Think)
      .Field("canvasGroup1", &S::canvasGroup1)
      .Field("canvasGroup2", &S::canvasGroup2)
      .Field("canvasGroup3", &S::canvasGroup3)
      .Operation("ButtonStartLife_Clicked", &S::ButtonStartLife_Clicked)
      .Operation("Next1_Clicked", &S::Next1_Clicked)
      .Operation("Next2_Clicked", &S::Next2_Clicked)
      .Operation("ShowPanel1", &S::ShowPanel1)
      .Operation("ShowPanel2", &S::ShowPanel2)
      .Operation("ShowPanel3", &S::ShowPanel3);
  using V = PopupGameStartSlaytVezi;
  // Extends the base pattern by one step: canvasGroup4 and ShowPanel4 make four panels, and
  // Next3_Clicked brings the Next operations to three. The first three placeholders belong to keys
  // added here, not to the base.
  r.Register<V>("PopupGameStartSlaytVezi")
      .Inherit("PopupGameStartSlides")
      .Field("transformVezi123", &V::transformVezi123)
      .Field("transformVezi4", &V::transformVezi4)
      .Field("placeHolderVezi1", &V::placeHolderVezi1)
      .Field("placeHolderVezi2", &V::placeHolderVezi2)
      .Field("placeHolderVezi3", &V::placeHolderVezi3)
      .Field("canvasGroup4", &V::canvasGroup4)
      .Operation("Next3_Clicked", &V::Next3_Clicked)
      .Operation("ShowPanel4", &V::ShowPanel4);
  using O = PopupGameStartSlaytOthers;
  // Adds only a transform and its three placeholders. With no further panel or operation it keeps
  // the three panels of PopupGameStartSlides.
  r.Register<O>("PopupGameStartSlaytOthers")
      .Inherit("PopupGameStartSlides")
      .Field("transformChar123", &O::transformChar123)
      .Field("placeHolderChar1", &O::placeHolderChar1)
      .Field("placeHolderChar2", &O::placeHolderChar2)
      .Field("placeHolderChar3", &O::placeHolderChar3);
  using P = ProgressBarStar;
  // Rewards are keyed in pairs: rewGem with textFeeGem, and likewise for refresh, discard and
  // skill. A new kind of reward needs both keys. The keys with Big in their names are separate
  // from imageBG, imageFill and imageFrame and have to be set on their own.
  r.Register<P>("ProgressBarStar")
      .Field("buttonProgressbar", &P::buttonProgressbar)
      .Field("imageBG", &P::imageBG)
      .Field("imageFill", &P::imageFill)
      .Field("imageFrame", &P::imageFrame)
      .Field("star", &P::star)
      .Field("textStar", &P::textStar)
      .Field("progressValue", &P::progressValue)
      .Field("rewGem", &P::rewGem)
      .Field("rewRefresh", &P::rewRefresh)
      .Field("rewDiscard", &P::rewDiscard)
      .Field("rewSkill", &P::rewSkill)
      .Field("textFeeGem", &P::textFeeGem)
      .Field("textFeeRefresh", &P::textFeeRefresh)
      .Field("textFeeDiscard", &P::textFeeDiscard)
      .Field("textFeeSkill", &P::textFeeSkill)
      .Field("placeHolderBigPro", &P::placeHolderBigPro)
      .Field("backgroundBig", &P::backgroundBig)
      .Field("fillImageBig", &P::fillImageBig)
      .Field("frameBig", &P::frameBig)
      .Field("rewardClasses", &P::rewardClasses)
      .Operation("ButtonReward_Clicked", &P::ButtonReward_Clicked);
  // The displayed number is a field here, while the balance itself lives in DataManagerNEW, which
  // the shop changes directly.
  r.Register<DiamondsPanel>("DiamondsPanel")
      .Field("button", &DiamondsPanel::button)
      .Field("image", &DiamondsPanel::image)
      .Field("gemImage", &DiamondsPanel::gemImage)
      .Field("diamondsValueField", &DiamondsPanel::diamondsValueField);
  // Gems and stars have separate templates. The shop starts its gem flight through the menu's
  // field of the same name, so registering the class is not enough: the menu's document must also
  // set that field.
  r.Register<CoinAnimator>("CoinAnimator")
      .Field("gemPrefab", &CoinAnimator::gemPrefab)
      .Field("gemTargetPanel", &CoinAnimator::gemTargetPanel)
      .Field("starPrefab", &CoinAnimator::starPrefab)
      .Field("starStartPlaceHolder", &CoinAnimator::starStartPlaceHolder)
      .Field("middleScreenPlaceHolder", &CoinAnimator::middleScreenPlaceHolder);
}

// Like the town map it relies on CloseablePopup from RegisterStory, here for PopupTutorial.
void RegisterTown(engine::ComponentRegistry& r) {
  r.Register<TutorialManager>("TutorialManager")
      .Field("tutorialPopups", &TutorialManager::tutorialPopups)
      .Field("placeHoldersGamePlay", &TutorialManager::placeHoldersGamePlay);
  // isPopupWillBounce and isButtonLastSbling are per-popup settings from the document, so tutorial
  // steps can differ without a class of their own. Their spelling is part of the key.
  r.Register<PopupTutorial>("PopupTutorial")
      .Inherit("CloseablePopup")
      .Field("isPopupWillBounce", &PopupTutorial::isPopupWillBounce)
      .Field("panel", &PopupTutorial::panel)
      .Field("hand", &PopupTutorial::hand)
      .Field("buttonSkipText", &PopupTutorial::buttonSkipText)
      .Field("defaultCloseButton", &PopupTutorial::defaultCloseButton)
      .Field("isButtonLastSbling", &PopupTutorial::isButtonLastSbling)
      .Field("tmpText", &PopupTutorial::tmpText);
}

// Attribution, the social network and the backend.
void RegisterBackend(engine::ComponentRegistry& r) {
  // None of the four has keys: the name alone lets a document place them, and nothing can be set
  // on them through this list.
  r.Register<AdjustController>("AdjustController");
  r.Register<FacebookController>("FacebookController");
  r.Register<TarvoApiClientController>("TarvoApiClientController");
  r.Register<TarvoCrossPromoController>("TarvoCrossPromoController");
}

}  // namespace

// RegisterStory goes first because it holds CloseablePopup, the base of popups in RegisterTownMap
// and RegisterTown and also of the shop's PopupRemoveAds. A new group whose classes extend a story
// class belongs after it. A group left out of this list still compiles, but its classes stay
// unknown to the registry.
void GameComponents::Register(engine::ComponentRegistry& r) {
  RegisterStory(r);
  RegisterWidgets(r);
  RegisterGamePlay(r);
  RegisterTownMap(r);
  RegisterTown(r);
  ShopComponents::Register(r);
  RegisterBackend(r);
  TownPeripheryComponents::Register(r);
  AdsComponents::Register(r);
}

}  // namespace game

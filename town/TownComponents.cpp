#include "town/TownComponents.h"

#include "engine/ComponentRegistry.h"
#include "story/popups/CloseablePopup.h"
#include "town/ArrowScript.h"
#include "town/CoinAnimator.h"
#include "town/DiamondsPanel.h"
#include "town/FrameScript.h"
#include "town/HowToManager.h"
#include "town/MenuManagerNEW.h"
#include "town/PopupCollectMoreStar.h"
#include "town/PopupGameStart.h"
#include "town/PopupGameStartSlaytOthers.h"
#include "town/PopupGameStartSlaytVezi.h"
#include "town/PopupHowTo.h"
#include "town/PopupIntro.h"
#include "town/PopupTownObjectSelectionPanel.h"
#include "town/PopupTutorial.h"
#include "town/PopupWarningQuitGame.h"
#include "town/ProgressBarStar.h"
#include "town/SettingsManager.h"
#include "town/SplashController.h"
#include "town/TownObject.h"
#include "town/TutorialManager.h"

namespace game {
namespace {

void RegisterTownMap(engine::ComponentRegistry& r) {
  using M = MenuManagerNEW;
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
  r.Register<O>("PopupGameStartSlaytOthers")
      .Inherit("PopupGameStartSlides")
      .Field("transformChar123", &O::transformChar123)
      .Field("placeHolderChar1", &O::placeHolderChar1)
      .Field("placeHolderChar2", &O::placeHolderChar2)
      .Field("placeHolderChar3", &O::placeHolderChar3);
  using P = ProgressBarStar;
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
  r.Register<DiamondsPanel>("DiamondsPanel")
      .Field("button", &DiamondsPanel::button)
      .Field("image", &DiamondsPanel::image)
      .Field("gemImage", &DiamondsPanel::gemImage)
      .Field("diamondsValueField", &DiamondsPanel::diamondsValueField);
  r.Register<CoinAnimator>("CoinAnimator")
      .Field("gemPrefab", &CoinAnimator::gemPrefab)
      .Field("gemTargetPanel", &CoinAnimator::gemTargetPanel)
      .Field("starPrefab", &CoinAnimator::starPrefab)
      .Field("starStartPlaceHolder", &CoinAnimator::starStartPlaceHolder)
      .Field("middleScreenPlaceHolder", &CoinAnimator::middleScreenPlaceHolder);
}

void RegisterTown(engine::ComponentRegistry& r) {
  r.Register<TutorialManager>("TutorialManager")
      .Field("tutorialPopups", &TutorialManager::tutorialPopups)
      .Field("placeHoldersGamePlay", &TutorialManager::placeHoldersGamePlay);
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

// The help, settings, quit, intro, splash and town object behaviours.
void RegisterPeriphery(engine::ComponentRegistry& r) {
  r.Register<SplashController>("SplashController")
      .Field("canvasGroupDadirav", &SplashController::canvasGroupDadirav);
  r.Register<ArrowScript>("ArrowScript").Field("targets", &ArrowScript::targets);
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
  r.Register<PopupWarningQuitGame>("PopupWarningQuitGame")
      .Inherit("CloseablePopup")
      .Field("panel", &PopupWarningQuitGame::panel)
      .Operation("ButtonCancel_Clicked", &PopupWarningQuitGame::ButtonCancel_Clicked)
      .Operation("ButtonYes_Clicked", &PopupWarningQuitGame::ButtonYes_Clicked);
  using I = PopupIntro;
  r.Register<I>("PopupIntro")
      .Field("canvasGroup0", &I::canvasGroup0)
      .Field("canvasGroupImage1", &I::canvasGroupImage1)
      .Field("canvasGroupImage23", &I::canvasGroupImage23)
      .Field("canvasGroupImage4", &I::canvasGroupImage4)
      .Field("canvasGroupImage5", &I::canvasGroupImage5)
      .Field("canvasGroup1", &I::canvasGroup1)
      .Field("canvasGroup23", &I::canvasGroup23)
      .Field("canvasGroup23Old", &I::canvasGroup23Old)
      .Field("particleSystemOldTown", &I::particleSystemOldTown)
      .Field("canvasGroup23New", &I::canvasGroup23New)
      .Field("canvasGroup23ButtonNext", &I::canvasGroup23ButtonNext)
      .Field("canvasGroup4", &I::canvasGroup4)
      .Field("canvasGroup5", &I::canvasGroup5)
      .Field("canvasGroup5ButtonNext", &I::canvasGroup5ButtonNext)
      .Field("transformAlyx", &I::transformAlyx)
      .Field("transformValeria", &I::transformValeria)
      .Field("transformRobert", &I::transformRobert)
      .Field("placeHolderAlyx", &I::placeHolderAlyx)
      .Field("placeHolderValeria", &I::placeHolderValeria)
      .Field("placeHolderRobert", &I::placeHolderRobert)
      .Operation("Next1_Clicked", &I::Next1_Clicked)
      .Operation("Next3_Clicked", &I::Next3_Clicked)
      .Operation("Next5_Clicked", &I::Next5_Clicked)
      .Operation("ShowPanel2", &I::ShowPanel2)
      .Operation("ChangePanel2OldImageToNewImage", &I::ChangePanel2OldImageToNewImage)
      .Operation("ShowPanel4", &I::ShowPanel4)
      .Operation("ChangePanel4ToPanel5", &I::ChangePanel4ToPanel5)
      .Operation("RiseAlyx", &I::RiseAlyx)
      .Operation("RiseValeria", &I::RiseValeria)
      .Operation("RiseRobert", &I::RiseRobert)
      .Operation("ShowPanel5ButtonNext", &I::ShowPanel5ButtonNext);
  using T = TownObject;
  r.Register<T>("TownObject")
      .Field("objectIndex", &T::objectIndex)
      .Field("goImageHighlight", &T::goImageHighlight)
      .Field("goImageActive", &T::goImageActive)
      .Field("imageActive", &T::imageActive)
      .Field("parentImageInactive", &T::parentImageInactive)
      .Field("realImageInactive", &T::realImageInactive)
      .Field("imageActiveExtras", &T::imageActiveExtras)
      .Field("tapToUnlock", &T::tapToUnlock)
      .Field("hand", &T::hand)
      .Field("proggressBar", &T::proggressBar)
      .Field("textStar", &T::textStar)
      .Field("starProgressValue", &T::starProgressValue)
      .Field("popupSelectionPanel", &T::popupSelectionPanel)
      .Field("popupCollectMoreStar", &T::popupCollectMoreStar)
      .Field("animatorSmoke", &T::animatorSmoke)
      .Field("starAmounts", &T::starAmounts)
      .Operation("ButtonImageInactive_Clicked", &T::ButtonImageInactive_Clicked)
      .Operation("ButtonImageActive_Clicked", &T::ButtonImageActive_Clicked);
  r.Register<PopupCollectMoreStar>("PopupCollectMoreStar")
      .Inherit("CloseablePopup")
      .Field("panel", &PopupCollectMoreStar::panel)
      .Field("textMessage", &PopupCollectMoreStar::textMessage)
      .Field("textStar", &PopupCollectMoreStar::textStar)
      .Field("button", &PopupCollectMoreStar::button);
  using C = PopupTownObjectSelectionPanel;
  r.Register<C>("PopupTownObjectSelectionPanel")
      .Inherit("CloseablePopup")
      .Field("panel", &C::panel)
      .Field("bgTransform", &C::bgTransform)
      .Field("selections", &C::selections)
      .Field("imageFurnitures", &C::imageFurnitures)
      .Field("selectedFrames", &C::selectedFrames)
      .Field("pricePanels", &C::pricePanels)
      .Field("gems", &C::gems)
      .Field("ticks", &C::ticks)
      .Operation("ButtonSelection_Clicked", &C::ButtonSelection_Clicked)
      .Operation("ButtonOk_Clicked", &C::ButtonOk_Clicked)
      .Operation("ButtonCancel_Clicked", &C::ButtonCancel_Clicked);
  using S = SettingsManager;
  r.Register<S>("SettingsManager")
      .Field("topBluredImage", &S::topBluredImage)
      .Field("mainContainer", &S::mainContainer)
      .Field("iconSound", &S::iconSound)
      .Field("spriteSoundOn", &S::spriteSoundOn)
      .Field("spriteSoundOff", &S::spriteSoundOff)
      .Field("iconMusic", &S::iconMusic)
      .Field("spriteMusicOn", &S::spriteMusicOn)
      .Field("spriteMusicOff", &S::spriteMusicOff)
      .Field("restoreButton", &S::restoreButton)
      .Operation("ButtonSound_Clicked", &S::ButtonSound_Clicked)
      .Operation("ButtonMusic_Clicked", &S::ButtonMusic_Clicked)
      .Operation("ButtonSupport_Clicked", &S::ButtonSupport_Clicked)
      .Operation("ButtonTwitter_Clicked", &S::ButtonTwitter_Clicked)
      .Operation("ButtonInstagram_Clicked", &S::ButtonInstagram_Clicked)
      .Operation("ButtonFacebook_Clicked", &S::ButtonFacebook_Clicked)
      .Operation("ButtonShare_Clicked", &S::ButtonShare_Clicked)
      .Operation("ButtonTermsOfUse_Clicked", &S::ButtonTermsOfUse_Clicked)
      .Operation("ButtonPrivacyPolicy_Clicked", &S::ButtonPrivacyPolicy_Clicked);
}

}  // namespace

void TownComponents::Register(engine::ComponentRegistry& r) {
  RegisterTownMap(r);
  RegisterTown(r);
  RegisterPeriphery(r);
}

}  // namespace game

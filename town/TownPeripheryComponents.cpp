#include "town/TownPeripheryComponents.h"

#include "engine/ComponentRegistry.h"
#include "town/ArrowScript.h"
#include "town/HowToManager.h"
#include "town/PopupHowTo.h"
#include "town/PopupWarningQuitGame.h"
#include "town/SettingsManager.h"
#include "town/SplashController.h"

namespace game {

void TownPeripheryComponents::Register(engine::ComponentRegistry& r) {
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

}  // namespace game

/*
 * Ties the names used in scene and template documents to C++ types, data members and member
 * functions. Each chain starts with a type's document name, may name a base entry, then lists
 * fields and operations as pairs of a string and a member pointer. The compiler checks the pointer
 * but not the string, so a renamed member breaks the build here, while a changed string still
 * compiles and no longer matches documents that use the old one. The code builds no objects and
 * keeps no state; everything goes into the registry passed in.
 */
#include "town/TownPeripheryComponents.h"

#include "engine/ComponentRegistry.h"
#include "town/ArrowScript.h"
#include "town/HowToManager.h"
#include "town/PopupCollectMoreStar.h"
#include "town/PopupHowTo.h"
#include "town/PopupIntro.h"
#include "town/PopupTownObjectSelectionPanel.h"
#include "town/PopupWarningQuitGame.h"
#include "town/SettingsManager.h"
#include "town/SplashController.h"
#include "town/TownObject.h"

namespace game {

// To expose a new member to documents, add a pair to its type's chain; a member left out is not
// registered here. The short aliases inside the body only shorten the member pointers and never
// reach the registry, which gets the full type name as a string.
void TownPeripheryComponents::Register(engine::ComponentRegistry& r) {
  r.Register<SplashController>("SplashController")
      .Field("canvasGroupDadirav", &SplashController::canvasGroupDadirav);
  r.Register<ArrowScript>("ArrowScript").Field("targets", &ArrowScript::targets);
  // The names slayts, placeHolders, ButtonNext_Clicked and ButtonPrev_Clicked occur again under
  // PopupHowTo. They belong to separate type entries with their own member pointers, so a change
  // to one type's list does not carry over to the other.
  r.Register<HowToManager>("HowToManager")
      .Field("slayts", &HowToManager::slayts)
      .Field("placeHolders", &HowToManager::placeHolders)
      .Operation("ButtonNext_Clicked", &HowToManager::ButtonNext_Clicked)
      .Operation("ButtonPrev_Clicked", &HowToManager::ButtonPrev_Clicked);
  // The base is given as a string, not as a C++ type, so a misspelled CloseablePopup would still
  // compile. Only the members listed below are bound to PopupHowTo itself.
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
  // Cancel and Yes are separate operations, so a document picks the outcome by the name it binds
  // to a button, not by passing an argument.
  r.Register<PopupWarningQuitGame>("PopupWarningQuitGame")
      .Inherit("CloseablePopup")
      .Field("panel", &PopupWarningQuitGame::panel)
      .Operation("ButtonCancel_Clicked", &PopupWarningQuitGame::ButtonCancel_Clicked)
      .Operation("ButtonYes_Clicked", &PopupWarningQuitGame::ButtonYes_Clicked);
  using I = PopupIntro;
  // Besides the three click handlers, eight further steps such as ShowPanel2 and RiseAlyx are
  // operations too, so they can be reached by name just like a button handler. The numbers are not
  // continuous: the handlers go 1, 3, 5 and the canvas groups 0, 1, 23, 4, 5, so don't derive one
  // name from another by counting. This popup names no base entry, unlike the other popups here.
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
  // The spelling proggressBar is the same in the string and in the member. Correcting it means
  // changing both, along with each document that sets the field. Inactive and active images have
  // separate click operations, so the handler that runs depends on which image's button was bound.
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
  // The button is exposed as a field and this entry lists no operation, while the other popups
  // registered here each list their handlers.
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
  // Sound and music follow one pattern: an icon field, an on sprite, an off sprite and a single
  // click operation. There are no separate on and off operations, so one handler has to serve both
  // directions. A further switch of this kind would need the same three fields and one operation.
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

/*
 * Registers the shop and offer components with every field written out by hand as a name and a
 * member pointer. All of it is one function: each Register call opens an entry, and the chained
 * calls after it add fields, handlers or a base to that entry. The popup entries name
 * CloseablePopup as their base, so the popup base has to be in the registry first. No state is
 * kept here.
 */
#include "services/ShopComponents.h"

#include "engine/ComponentRegistry.h"
#include "platform/store/CodelessIAPButton.h"
#include "services/AdPopup.h"
#include "services/CodelessIAPAutoPriceBinder.h"
#include "services/IAPPriceLabel.h"
#include "services/PopupAddRemoveController.h"
#include "services/PopupRateUs.h"
#include "services/PopupRemoveAds.h"
#include "services/RemoveAddsTimerScript.h"
#include "services/ShopManager.h"

namespace game {

// A wrong member pointer fails to compile, but a wrong string compiles and simply no longer
// matches the documents. A renamed member therefore needs its string and the documents changed
// together, or the old string kept.
void ShopComponents::Register(engine::ComponentRegistry& r) {
  using platform::store::CodelessIAPButton;
  // Both purchase events are fields, so what a button does after a purchase comes from the
  // document. The handlers registered with Operation further down are the names such an event can
  // refer to.
  r.Register<CodelessIAPButton>("CodelessIAPButton")
      .Field("productId", &CodelessIAPButton::productId)
      .Field("buttonType", &CodelessIAPButton::buttonType)
      .Field("onPurchaseComplete", &CodelessIAPButton::onPurchaseComplete)
      .Field("onPurchaseFailed", &CodelessIAPButton::onPurchaseFailed);
  r.Register<IAPPriceLabel>("IAPPriceLabel")
      .Field("tmpText", &IAPPriceLabel::tmpText)
      .Field("legacyText", &IAPPriceLabel::legacyText);
  // The timing values and both texts are set per component, so two labels may wait differently or
  // show different wording without a code change.
  r.Register<CodelessIAPAutoPriceBinder>("CodelessIAPAutoPriceBinder")
      .Field("retryInterval", &CodelessIAPAutoPriceBinder::retryInterval)
      .Field("timeout", &CodelessIAPAutoPriceBinder::timeout)
      .Field("loadingText", &CodelessIAPAutoPriceBinder::loadingText)
      .Field("unavailableText", &CodelessIAPAutoPriceBinder::unavailableText);
  // Since offerType is a field, this one countdown class can be placed several times, each with
  // its own offer, text and lists of elements to hide or show.
  r.Register<RemoveAddsTimerScript>("RemoveAddsTimerScript")
      .Field("timeText", &RemoveAddsTimerScript::timeText)
      .Field("parentElementsMakeInvisible", &RemoveAddsTimerScript::parentElementsMakeInvisible)
      .Field("parentElementsMakeVisible", &RemoveAddsTimerScript::parentElementsMakeVisible)
      .Field("offerType", &RemoveAddsTimerScript::offerType);
  // Three popup fields, for remove-ads, the good sale and the mayor sale, stand beside a single
  // handler: the document supplies the popups, and a button reaches the controller through
  // OpenPopupRemoveAds_Clicked.
  r.Register<PopupAddRemoveController>("PopupAddRemoveController")
      .Field("offerButtonRemoveAds", &PopupAddRemoveController::offerButtonRemoveAds)
      .Field("timerText", &PopupAddRemoveController::timerText)
      .Field("popupRemoveAds", &PopupAddRemoveController::popupRemoveAds)
      .Field("offerPopupSaleGood", &PopupAddRemoveController::offerPopupSaleGood)
      .Field("offerPopupSaleMayor", &PopupAddRemoveController::offerPopupSaleMayor)
      .Operation("OpenPopupRemoveAds_Clicked",
                 &PopupAddRemoveController::OpenPopupRemoveAds_Clicked);
  using P = PopupRemoveAds;
  // The public isOfferEnabled is left out on purpose of the field list's role: Init overwrites it
  // with its argument, so a value from a document would be lost. The layout is chosen by whoever
  // creates the popup.
  r.Register<P>("PopupRemoveAds")
      .Inherit("CloseablePopup")
      .Field("buttonYes", &P::buttonYes)
      .Field("buttonYesOffered", &P::buttonYesOffered)
      .Field("buttonClose", &P::buttonClose)
      .Field("panel", &P::panel)
      .Field("swishAudio", &P::swishAudio)
      .Field("maxScale", &P::maxScale)
      .Field("onSaleImage", &P::onSaleImage)
      .Field("oldPriceText", &P::oldPriceText)
      .Field("timerText", &P::timerText)
      .Operation("RemoveAdsPurchased", &P::RemoveAdsPurchased)
      .Operation("RemoveAdsPurchasedOnSale", &P::RemoveAdsPurchasedOnSale)
      .Operation("SaleGoodPurchased", &P::SaleGoodPurchased)
      .Operation("SaleGoodPurchasedOnSale", &P::SaleGoodPurchasedOnSale)
      .Operation("SaleMayorPurchased", &P::SaleMayorPurchased)
      .Operation("SaleMayorPurchasedOnSale", &P::SaleMayorPurchasedOnSale);
  // Inherit points to the base by its registered name, so only the members this class adds are
  // listed here.
  r.Register<PopupRateUs>("PopupRateUs")
      .Inherit("CloseablePopup")
      .Field("popUp", &PopupRateUs::popUp)
      .Field("submitButton", &PopupRateUs::submitButton)
      .Field("stars", &PopupRateUs::stars)
      .Field("starEmpty", &PopupRateUs::starEmpty)
      .Field("starFull", &PopupRateUs::starFull);
  // There are no Operation lines because AdPopup connects buttonWatch and buttonClose itself in
  // Awake; a handler named in a document as well would run in addition to those listeners.
  // maxScale is the scale the popup grows to, 0.7 unless a document sets another.
  r.Register<AdPopup>("AdPopup")
      .Inherit("CloseablePopup")
      .Field("buttonWatch", &AdPopup::buttonWatch)
      .Field("buttonClose", &AdPopup::buttonClose)
      .Field("popup", &AdPopup::popup)
      .Field("swishAudio", &AdPopup::swishAudio)
      .Field("maxScale", &AdPopup::maxScale);
  using S = ShopManager;
  // Field names follow the members exactly, topBluredImage included. The three offered buttons and
  // the three timer texts cover the same products as the ByOffer handlers: remove-ads, good choice
  // and mayor choice.
  r.Register<S>("ShopManager")
      .Field("topBluredImage", &S::topBluredImage)
      .Field("mainContainer", &S::mainContainer)
      .Field("removeAdsButton", &S::removeAdsButton)
      .Field("goodChoiceButton", &S::goodChoiceButton)
      .Field("mayorChoiceButton", &S::mayorChoiceButton)
      .Field("buttonYesOfferedRemoveAds", &S::buttonYesOfferedRemoveAds)
      .Field("buttonYesOfferedGoodChoice", &S::buttonYesOfferedGoodChoice)
      .Field("buttonYesOfferedMayorChoice", &S::buttonYesOfferedMayorChoice)
      .Field("timerTextRemoveAds", &S::timerTextRemoveAds)
      .Field("timerTextGoodChoice", &S::timerTextGoodChoice)
      .Field("timerTextMayorChoice", &S::timerTextMayorChoice)
      .Field("adPopup", &S::adPopup)
      .Operation("OnGemPurhcased", &S::OnGemPurhcased)
      .Operation("OnRemoveAdsPurchased", &S::OnRemoveAdsPurchased)
      .Operation("OnRemoveAdsPurchasedByOffer", &S::OnRemoveAdsPurchasedByOffer)
      .Operation("OnStarterChoicePurchased", &S::OnStarterChoicePurchased)
      .Operation("OnGoodChoicePurchased", &S::OnGoodChoicePurchased)
      .Operation("OnGoodChoicePurchasedByOffer", &S::OnGoodChoicePurchasedByOffer)
      .Operation("OnMayorChoicePurchased", &S::OnMayorChoicePurchased)
      .Operation("OnMayorChoicePurchasedByOffer", &S::OnMayorChoicePurchasedByOffer)
      .Operation("OnSuperChoicePurchased", &S::OnSuperChoicePurchased)
      .Operation("OnMegaChoicePurchased", &S::OnMegaChoicePurchased)
      .Operation("WatchGemAd", &S::WatchGemAd)
      .Operation("ButtonTest_AddGem_Clicked", &S::ButtonTest_AddGem_Clicked);
}

}  // namespace game

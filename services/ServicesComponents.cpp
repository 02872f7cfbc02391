#include "services/ServicesComponents.h"

#include "engine/ComponentRegistry.h"
#include "platform/ads/AdSdk.h"
#include "platform/consent/ConsentSdk.h"
#include "platform/geolocation/IpGeolocation.h"
#include "platform/remoteconfig/RemoteConfigSdk.h"
#include "platform/store/CodelessIAPButton.h"
#include "services/ads/AdController.h"
#include "services/ads/AdMobController.h"
#include "services/ads/AdPopup.h"
#include "services/ads/MaxController.h"
#include "services/ads/MyAdManagerTemp.h"
#include "services/ads/PopupRateUs.h"
#include "services/analytics/AdjustController.h"
#include "services/analytics/FacebookController.h"
#include "services/consent/CustomGdpr.h"
#include "services/consent/CustomGdprSwitchToggle.h"
#include "services/consent/CustomGdprTermsAndPrivacyTMP.h"
#include "services/consent/GdprScript.h"
#include "services/consent/GdprTermsAndPrivacyTMPScript.h"
#include "services/consent/GdprTexts.h"
#include "services/consent/PrivacySettingsButton.h"
#include "services/consent/TarvoGdprManager.h"
#include "services/consent/TarvoGdprTester.h"
#include "services/consent/TarvoGdprUtilities.h"
#include "services/remoteconfig/FirebaseRemoteConfigController.h"
#include "services/shop/CodelessIAPAutoPriceBinder.h"
#include "services/shop/IAPPriceLabel.h"
#include "services/shop/PopupAddRemoveController.h"
#include "services/shop/PopupRemoveAds.h"
#include "services/shop/RemoveAddsTimerScript.h"
#include "services/shop/ShopManager.h"

namespace game {
namespace {

using namespace VadavAzavov::TarvoLibs::GDPR;

// The shop, the store buttons and price labels, the offers, the gems-for-ad popup and the rating
// prompt.
void RegisterShop(engine::ComponentRegistry& r) {
  using platform::store::CodelessIAPButton;
  r.Register<CodelessIAPButton>("CodelessIAPButton")
      .Field("productId", &CodelessIAPButton::productId)
      .Field("buttonType", &CodelessIAPButton::buttonType)
      .Field("onPurchaseComplete", &CodelessIAPButton::onPurchaseComplete)
      .Field("onPurchaseFailed", &CodelessIAPButton::onPurchaseFailed);
  r.Register<IAPPriceLabel>("IAPPriceLabel")
      .Field("tmpText", &IAPPriceLabel::tmpText)
      .Field("legacyText", &IAPPriceLabel::legacyText);
  r.Register<CodelessIAPAutoPriceBinder>("CodelessIAPAutoPriceBinder")
      .Field("retryInterval", &CodelessIAPAutoPriceBinder::retryInterval)
      .Field("timeout", &CodelessIAPAutoPriceBinder::timeout)
      .Field("loadingText", &CodelessIAPAutoPriceBinder::loadingText)
      .Field("unavailableText", &CodelessIAPAutoPriceBinder::unavailableText);
  r.Register<RemoveAddsTimerScript>("RemoveAddsTimerScript")
      .Field("timeText", &RemoveAddsTimerScript::timeText)
      .Field("parentElementsMakeInvisible", &RemoveAddsTimerScript::parentElementsMakeInvisible)
      .Field("parentElementsMakeVisible", &RemoveAddsTimerScript::parentElementsMakeVisible)
      .Field("offerType", &RemoveAddsTimerScript::offerType);
  r.Register<PopupAddRemoveController>("PopupAddRemoveController")
      .Field("offerButtonRemoveAds", &PopupAddRemoveController::offerButtonRemoveAds)
      .Field("timerText", &PopupAddRemoveController::timerText)
      .Field("popupRemoveAds", &PopupAddRemoveController::popupRemoveAds)
      .Field("offerPopupSaleGood", &PopupAddRemoveController::offerPopupSaleGood)
      .Field("offerPopupSaleMayor", &PopupAddRemoveController::offerPopupSaleMayor)
      .Operation("OpenPopupRemoveAds_Clicked",
                 &PopupAddRemoveController::OpenPopupRemoveAds_Clicked);
  using P = PopupRemoveAds;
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
  r.Register<PopupRateUs>("PopupRateUs")
      .Inherit("CloseablePopup")
      .Field("popUp", &PopupRateUs::popUp)
      .Field("submitButton", &PopupRateUs::submitButton)
      .Field("stars", &PopupRateUs::stars)
      .Field("starEmpty", &PopupRateUs::starEmpty)
      .Field("starFull", &PopupRateUs::starFull);
  r.Register<AdPopup>("AdPopup")
      .Inherit("CloseablePopup")
      .Field("buttonWatch", &AdPopup::buttonWatch)
      .Field("buttonClose", &AdPopup::buttonClose)
      .Field("popup", &AdPopup::popup)
      .Field("swishAudio", &AdPopup::swishAudio)
      .Field("maxScale", &AdPopup::maxScale);
  using S = ShopManager;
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

// The ads, the consent flow and the remote configuration.
void RegisterAds(engine::ComponentRegistry& r) {
  r.Register<AdController>("AdController");
  r.Register<MaxController>("MaxController")
      .Operation("LoadInterstitial", &MaxController::LoadInterstitial)
      .Operation("LoadRewardedAd", &MaxController::LoadRewardedAd);
  r.Register<AdMobController>("AdMobController");
  r.Register<FirebaseRemoteConfigController>("FirebaseRemoteConfigController");
  r.Register<TarvoGdprManager>("TarvoGdprManager")
      .Field("customGdpr", &TarvoGdprManager::customGdpr);
  r.Register<CustomGdpr>("CustomGdpr")
      .Field("headerText", &CustomGdpr::headerText)
      .Field("descriptionText", &CustomGdpr::descriptionText)
      .Field("acceptText", &CustomGdpr::acceptText)
      .Field("consentText", &CustomGdpr::consentText)
      .Field("acceptButton", &CustomGdpr::acceptButton);
  r.Register<CustomGdprSwitchToggle>("CustomGdprSwitchToggle")
      .Field("handle", &CustomGdprSwitchToggle::handle)
      .Field("backgroundImage", &CustomGdprSwitchToggle::backgroundImage)
      .Field("onBackground", &CustomGdprSwitchToggle::onBackground)
      .Field("offBackground", &CustomGdprSwitchToggle::offBackground);
  r.Register<CustomGdprTermsAndPrivacyTMP>("CustomGdprTermsAndPrivacyTMP");
  r.Register<PrivacySettingsButton>("PrivacySettingsButton")
      .Field("autoLocalization", &PrivacySettingsButton::autoLocalization);
  r.Register<TarvoGdprTester>("TarvoGdprTester")
      .Field("resetConsentButton", &TarvoGdprTester::resetConsentButton)
      .Field("openSettingsButton", &TarvoGdprTester::openSettingsButton)
      .Field("closeSettingsButton", &TarvoGdprTester::closeSettingsButton)
      .Field("settingsTab", &TarvoGdprTester::settingsTab);
  r.Register<VadavAzavov::TarvoGDPR::Test::MyAdManagerTemp>("MyAdManagerTemp");
  r.Register<GdprScript>("GdprScript")
      .Field("textHeader", &GdprScript::textHeader)
      .Field("textAcceptButton", &GdprScript::textAcceptButton)
      .Field("textDescription", &GdprScript::textDescription)
      .Operation("AcceptAndContinue", &GdprScript::AcceptAndContinue);
  r.Register<GdprTermsAndPrivacyTMPScript>("GdprTermsAndPrivacyTMPScript");
}

// Attribution and the social network.
void RegisterAnalytics(engine::ComponentRegistry& r) {
  r.Register<AdjustController>("AdjustController");
  r.Register<FacebookController>("FacebookController");
}

}  // namespace

void ServicesComponents::Register(engine::ComponentRegistry& r) {
  RegisterShop(r);
  RegisterAds(r);
  RegisterAnalytics(r);
}

void ServicesComponents::DefineSettings(engine::Settings& settings) {
  platform::ads::AdSdk::DefineSettings(settings);
  MaxController::DefineSettings(settings);
  platform::remoteconfig::RemoteConfigSdk::DefineSettings(settings);
  platform::consent::ConsentSdk::DefineSettings(settings);
  platform::geolocation::IpGeolocation::DefineSettings(settings);
  TarvoGdprManager::DefineSettings(settings);
  TarvoGdprUtilities::DefineSettings(settings);
  GdprTexts::DefineSettings(settings);
}

}  // namespace game

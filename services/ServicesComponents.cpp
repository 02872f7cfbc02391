/*
 * Fills the component registry and the settings store with what the services need. Register passes
 * one registry through three helpers, split by area; each entry ties a document name to a C++ type
 * and may add its described fields, a base and named handlers. DefineSettings hands the store to
 * each service in turn, and the service defines its own keys. Nothing is kept here between calls:
 * the registry and the settings belong to the caller.
 */
#include "services/ServicesComponents.h"

#include "engine/document/ComponentRegistration.h"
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
  // The string is the name a document uses for the component, and the template argument is the
  // type behind it. The two are spelled alike throughout, but only the type is checked by the
  // compiler.
  engine::RegisterComponent<CodelessIAPButton>(r, "CodelessIAPButton").DescribedFields();
  engine::RegisterComponent<IAPPriceLabel>(r, "IAPPriceLabel").DescribedFields();
  engine::RegisterComponent<CodelessIAPAutoPriceBinder>(r, "CodelessIAPAutoPriceBinder")
      .DescribedFields();
  engine::RegisterComponent<RemoveAddsTimerScript>(r, "RemoveAddsTimerScript").DescribedFields();
  // Fields and handlers are separate: DescribedFields covers the data a document sets, while a
  // method can be reached by name only when it gets its own Operation line.
  engine::RegisterComponent<PopupAddRemoveController>(r, "PopupAddRemoveController")
      .DescribedFields()
      .Operation("OpenPopupRemoveAds_Clicked",
                 &PopupAddRemoveController::OpenPopupRemoveAds_Clicked);
  using P = PopupRemoveAds;
  // The six handlers form three pairs, each a plain purchase and its OnSale twin. The alias only
  // shortens the member pointers; the registered name stays PopupRemoveAds.
  engine::RegisterComponent<P>(r, "PopupRemoveAds")
      .Inherit("CloseablePopup")
      .DescribedFields()
      .Operation("RemoveAdsPurchased", &P::RemoveAdsPurchased)
      .Operation("RemoveAdsPurchasedOnSale", &P::RemoveAdsPurchasedOnSale)
      .Operation("SaleGoodPurchased", &P::SaleGoodPurchased)
      .Operation("SaleGoodPurchasedOnSale", &P::SaleGoodPurchasedOnSale)
      .Operation("SaleMayorPurchased", &P::SaleMayorPurchased)
      .Operation("SaleMayorPurchasedOnSale", &P::SaleMayorPurchasedOnSale);
  engine::RegisterComponent<PopupRateUs>(r, "PopupRateUs")
      .Inherit("CloseablePopup")
      .DescribedFields();
  // DescribedFields relies on the class's own description: AdPopup lists buttonWatch, buttonClose,
  // popup, swishAudio and maxScale in BOOST_DESCRIBE_CLASS. A new document field is therefore
  // added in the class header, with no change here.
  engine::RegisterComponent<AdPopup>(r, "AdPopup").Inherit("CloseablePopup").DescribedFields();
  using S = ShopManager;
  // Remove-ads, good choice and mayor choice have a second handler ending in ByOffer; the starter,
  // super and mega choices have one handler each. The strings repeat the method names letter for
  // letter, OnGemPurhcased included, so a document has to use that same spelling.
  engine::RegisterComponent<S>(r, "ShopManager")
      .DescribedFields()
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
  // Registered by name alone: a document can carry the component but sets none of its members, so
  // UseTRoas keeps its default.
  engine::RegisterComponent<AdController>(r, "AdController");
  // The failed-load handlers of MaxController pass these two names to Invoke as strings. Renaming
  // a method means changing the string here and in those handlers together, since the compiler
  // compares neither.
  engine::RegisterComponent<MaxController>(r, "MaxController")
      .Operation("LoadInterstitial", &MaxController::LoadInterstitial)
      .Operation("LoadRewardedAd", &MaxController::LoadRewardedAd);
  engine::RegisterComponent<AdMobController>(r, "AdMobController");
  engine::RegisterComponent<FirebaseRemoteConfigController>(r, "FirebaseRemoteConfigController");
  engine::RegisterComponent<TarvoGdprManager>(r, "TarvoGdprManager").DescribedFields();
  engine::RegisterComponent<CustomGdpr>(r, "CustomGdpr").DescribedFields();
  engine::RegisterComponent<CustomGdprSwitchToggle>(r, "CustomGdprSwitchToggle").DescribedFields();
  engine::RegisterComponent<CustomGdprTermsAndPrivacyTMP>(r, "CustomGdprTermsAndPrivacyTMP");
  engine::RegisterComponent<PrivacySettingsButton>(r, "PrivacySettingsButton").DescribedFields();
  engine::RegisterComponent<TarvoGdprTester>(r, "TarvoGdprTester").DescribedFields();
  // The qualified name is needed because this type lives in a test namespace that the using
  // directive above does not open.
  engine::RegisterComponent<VadavAzavov::TarvoGDPR::Test::MyAdManagerTemp>(r, "MyAdManagerTemp");
  engine::RegisterComponent<GdprScript>(r, "GdprScript")
      .DescribedFields()
      .Operation("AcceptAndContinue", &GdprScript::AcceptAndContinue);
  engine::RegisterComponent<GdprTermsAndPrivacyTMPScript>(r, "GdprTermsAndPrivacyTMPScript");
}

// Attribution and the social network.
void RegisterAnalytics(engine::ComponentRegistry& r) {
  engine::RegisterComponent<AdjustController>(r, "AdjustController");
  engine::RegisterComponent<FacebookController>(r, "FacebookController");
}

}  // namespace

// The helpers can run in any order, as no entry refers to one made by another helper. The one name
// they refer to is CloseablePopup, given to Inherit, and none of the three registers it, so the
// popup base has to be registered separately.
void ServicesComponents::Register(engine::ComponentRegistry& r) {
  RegisterShop(r);
  RegisterAds(r);
  RegisterAnalytics(r);
}

void ServicesComponents::DefineSettings(engine::Settings& settings) {
  platform::ads::AdSdk::DefineSettings(settings);
  // The MaxController constructor copies its key and ad unit ids out of the global settings. These
  // definitions must be in place before a scene creates the component, and a value changed later
  // does not reach an existing wrapper.
  MaxController::DefineSettings(settings);
  platform::remoteconfig::RemoteConfigSdk::DefineSettings(settings);
  platform::consent::ConsentSdk::DefineSettings(settings);
  platform::geolocation::IpGeolocation::DefineSettings(settings);
  TarvoGdprManager::DefineSettings(settings);
  TarvoGdprUtilities::DefineSettings(settings);
  GdprTexts::DefineSettings(settings);
}

}  // namespace game

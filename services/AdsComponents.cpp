/*
 * Ties the C++ classes of the ads, consent and remote configuration to the strings by which
 * documents and callers refer to them. Each registration starts from a class and a name, and
 * chained Field and Operation calls pair further strings with member pointers. A string has to
 * stay as it is while documents use it, but the C++ member behind it can be renamed. The settings
 * pass is separate and hands one settings object from class to class.
 */
#include "services/AdsComponents.h"

#include "engine/ComponentRegistry.h"
#include "platform/ads/AdSdk.h"
#include "platform/consent/ConsentSdk.h"
#include "platform/geolocation/IpGeolocation.h"
#include "platform/remoteconfig/RemoteConfigSdk.h"
#include "services/AdController.h"
#include "services/AdMobController.h"
#include "services/CustomGdpr.h"
#include "services/CustomGdprSwitchToggle.h"
#include "services/CustomGdprTermsAndPrivacyTMP.h"
#include "services/FirebaseRemoteConfigController.h"
#include "services/GdprScript.h"
#include "services/GdprTermsAndPrivacyTMPScript.h"
#include "services/GdprTexts.h"
#include "services/MaxController.h"
#include "services/MyAdManagerTemp.h"
#include "services/PrivacySettingsButton.h"
#include "services/TarvoGdprManager.h"
#include "services/TarvoGdprTester.h"
#include "services/TarvoGdprUtilities.h"

namespace game {

using namespace VadavAzavov::TarvoLibs::GDPR;

// Each statement covers one component type, and its chained calls apply to the type that opens it,
// so a new field or operation goes before that statement's semicolon.
void AdsComponents::Register(engine::ComponentRegistry& r) {
  r.Register<AdController>("AdController");
  // The two loads take no arguments and can be called by name; the show methods need a callback
  // and are not offered here.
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
  // Spelled in full because the using directive above opens VadavAzavov::TarvoLibs::GDPR, not
  // VadavAzavov::TarvoGDPR::Test.
  r.Register<VadavAzavov::TarvoGDPR::Test::MyAdManagerTemp>("MyAdManagerTemp");
  // AcceptAndContinue is reached by name here, whereas CustomGdpr exposes its accept button as a
  // field.
  r.Register<GdprScript>("GdprScript")
      .Field("textHeader", &GdprScript::textHeader)
      .Field("textAcceptButton", &GdprScript::textAcceptButton)
      .Field("textDescription", &GdprScript::textDescription)
      .Operation("AcceptAndContinue", &GdprScript::AcceptAndContinue);
  r.Register<GdprTermsAndPrivacyTMPScript>("GdprTermsAndPrivacyTMPScript");
}

// The list does not mirror Register: TarvoGdprUtilities and GdprTexts define settings without
// being registered above as components.
void AdsComponents::DefineSettings(engine::Settings& settings) {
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

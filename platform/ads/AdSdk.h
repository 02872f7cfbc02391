// AdSdk stands in for the ad-mediation SDK: once initialised it serves a banner (a strip at the
// bottom of the screen), interstitials and rewarded ads by ad unit, answering loads a moment later
// through events, with "No Fill" where the settings "ads_banner_ready", "ads_interstitial_ready"
// or "ads_rewarded_ready" say no ad is to be had (a unit's first failure after a success is
// logged, once). A full-screen ad "plays" as an overlay that takes every tap for
// "ads_play_seconds" of real time or until "Close ad", and a rewarded ad watched to the end
// grants its reward. Main thread only; the state is process-wide and the views are the engine's.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Color.h"
#include "engine/Listeners.h"

namespace engine {
class Settings;
}

namespace platform::ads {

struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;
  std::string networkName = "StandIn";
  double revenue = 0;
};

struct ErrorInfo {
  int code = 0;
  std::string message;
};

struct Reward {
  std::string label;
  int amount = 0;
};

enum class BannerPosition { TopCenter, BottomCenter };

// The events of one ad format, each with the ad unit it concerns.
struct AdEvents {
  engine::Listeners<const std::string&, const AdInfo&> OnAdLoadedEvent;
  engine::Listeners<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;
  engine::Listeners<const std::string&, const AdInfo&> OnAdDisplayedEvent;
  engine::Listeners<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
  engine::Listeners<const std::string&, const AdInfo&> OnAdHiddenEvent;
  engine::Listeners<const std::string&, const AdInfo&> OnAdClickedEvent;
  engine::Listeners<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
  // Rewarded ads only.
  engine::Listeners<const std::string&, const Reward&, const AdInfo&> OnAdReceivedRewardEvent;
};

class AdSdk {
 public:
  // What the game told the SDK before initialising it.
  struct Setup {
    std::optional<bool> hasUserConsent, doNotSell;
    std::string sdkKey;
    bool creativeDebuggerEnabled = false;
    bool initialized = false;
  };

  static void DefineSettings(engine::Settings& settings);

  static void SetHasUserConsent(bool hasUserConsent);
  static void SetDoNotSell(bool doNotSell);
  static void SetSdkKey(std::string sdkKey);
  // Initialised a moment later: OnSdkInitializedEvent.
  static void InitializeSdk();
  static void SetCreativeDebuggerEnabled(bool enabled);
  static engine::Listeners<>& OnSdkInitializedEvent();
  static const Setup& CurrentSetup();

  static AdEvents& Banner();
  static AdEvents& Interstitial();
  static AdEvents& Rewarded();

  // The banner view is made hidden and starts loading.
  static void CreateBanner(const std::string& adUnitId, BannerPosition position);
  static void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color);
  static void ShowBanner(const std::string& adUnitId);
  static void HideBanner(const std::string& adUnitId);
  static void DestroyBanner(const std::string& adUnitId);
  // The screen height a bottom banner covers now (its strip's top), 0 while none is drawn.
  static float BannerBottomInset();

  // Loads are ignored before the SDK is initialised and while one of the kind is on its way.
  static void LoadInterstitial(const std::string& adUnitId);
  static bool IsInterstitialReady(const std::string& adUnitId);
  static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "",
                               const std::string& customData = "");
  static void LoadRewardedAd(const std::string& adUnitId);
  static bool IsRewardedAdReady(const std::string& adUnitId);
  static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "",
                             const std::string& customData = "");

  // An ad is on screen.
  static bool IsShowing();
  // How many loads were asked for the ad unit, ignored ones included.
  static int LoadsAsked(const std::string& adUnitId);

  // Makes ads of the kind available (and one loaded) or not, whatever the settings say.
  static void SetBannerReady(bool ready);
  static void SetInterstitialReady(bool ready);
  static void SetRewardedReady(bool ready);
  // Back to the settings: not initialised, nothing loaded, nobody listening; for tests.
  static void Reset();
};

}  // namespace platform::ads

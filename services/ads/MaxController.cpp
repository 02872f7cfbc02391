/*
 * Drives the mediation SDK through its events. Init passes on consent and key and starts the SDK;
 * its initialized event sets up the ad formats, each of which registers handlers before its first
 * request. From then on the full-screen formats keep themselves stocked: a failed load is retried
 * after a growing delay, and a closed or undisplayable ad is replaced at once. One pending
 * callback per full-screen format is stored when an ad is shown and taken out when its event
 * arrives.
 */
#include "services/ads/MaxController.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/Settings.h"
#include "platform/consent/ConsentSdk.h"
#include "services/ads/AdController.h"
#include "services/consent/TarvoGdprManager.h"

namespace game {
namespace {

using platform::ads::AdInfo;
using platform::ads::AdSdk;
using platform::ads::ErrorInfo;
using platform::ads::Reward;

// Calls `handler` on the wrapper while it lives.
template <class... A>
auto On(engine::Ref<MaxController> self, void (MaxController::*handler)(const A&...)) {
  // The reference is resolved on each event, so an event that arrives after the wrapper is
  // destroyed is ignored. The argument types are deduced from the handler, which lets one helper
  // serve handlers with two and with three parameters.
  return [self, handler](const A&... args) {
    if (MaxController* wrapper = self.Get()) (wrapper->*handler)(args...);
  };
}

}  // namespace

void MaxController::DefineSettings(engine::Settings& settings) {
  settings.Define(
      "max_sdk_key",
      "StandInSdkKey0000000000000000000000000000000000000000000000000000000000000000000000000",
      "the application's key at the ad-mediation service");
  settings.Define("max_banner_ad_unit_id", "0b1a2c3d4e5f6071", "the banner's ad unit");
  settings.Define("max_interstitial_ad_unit_id", "1c2b3a4d5e6f7081", "the interstitial's ad unit");
  settings.Define("max_rewarded_ad_unit_id", "2d3c4b5a6e7f8091", "the rewarded ad's ad unit");
}

// Reads the settings once, at construction, so DefineSettings has to run before any scene creates
// the wrapper.
MaxController::MaxController() {
  const engine::Settings& settings = engine::Settings::Global();
  sdkKey = settings.Get("max_sdk_key");
  bannerAdUnitId = settings.Get("max_banner_ad_unit_id");
  interstitialAdUnitId = settings.Get("max_interstitial_ad_unit_id");
  rewardedAdUnitId = settings.Get("max_rewarded_ad_unit_id");
}

void MaxController::Awake() {
  // A duplicate destroys its whole object and returns before claiming the reference, so the first
  // wrapper keeps its callbacks and retry counters.
  if (instance_ && instance_ != this) {
    engine::Destroy(Owner());
    return;
  }
  instance_ = engine::Ref<MaxController>(this);
  Owner().MarkSurvivesSceneChange();
}

double MaxController::RetryDelaySeconds(int32_t failures) {
  // Doubles the wait with each failure in a row: 1 gives 2 s, 2 gives 4 s, 3 gives 8 s, and from 6
  // on it stays at 64 s. The clamp also keeps the shift count valid for a negative or very large
  // counter.
  return static_cast<double>(int64_t{1} << std::clamp(failures, 0, 6));
}

void MaxController::Init() {
  engine::Ref<MaxController> self(this);
  // Added before InitializeSdk below, so the event cannot fire without a listener.
  AdSdk::OnSdkInitializedEvent().Add([self] {
    if (self) self->OnSdkInitialized();
  });
  // The consent manager lets the ads start once its consent step is over, whatever the answer:
  // the SDK is told what the player chose.
  AdSdk::SetHasUserConsent(platform::consent::ConsentSdk::HasUserConsent());
  AdSdk::SetDoNotSell(VadavAzavov::TarvoLibs::GDPR::TarvoGdprManager::IsDoNotSell());
  AdSdk::SetSdkKey(sdkKey);
  // Consent, the do-not-sell choice and the key are all set above, so the SDK has them when it
  // starts.
  AdSdk::InitializeSdk();
  AdSdk::SetCreativeDebuggerEnabled(false);
}

void MaxController::OnSdkInitialized() {
  AdController* ads = AdController::instance();
  // With ads removed, the banner and interstitials are not even requested, while rewarded ads,
  // which the player chooses to watch, are set up either way. Without an AdController the flag
  // counts as not set.
  if (!ads || !ads->IsAdsRemoved()) {
    InitializeBannerAds();
    InitializeInterstitialAds();
  }
  InitializeRewardedAds();
}

void MaxController::InitializeBannerAds() {
  AdSdk::Banner().OnAdLoadedEvent.Add(On(engine::Ref(this), &MaxController::OnBannerAdLoadedEvent));
  AdSdk::CreateBanner(bannerAdUnitId, platform::ads::BannerPosition::BottomCenter);
  // The same colour as AdController::GetBannerBackgroundColor: white at alpha 1/255, almost
  // transparent. The two are written separately, so change them together.
  AdSdk::SetBannerBackgroundColor(bannerAdUnitId, engine::Color{1, 1, 1, 1.0f / 255});
  // Goes through AdController rather than the method here, so the remove-ads check applies once
  // more.
  if (AdController* ads = AdController::instance()) ads->BannerShow();
}

void MaxController::InitializeInterstitialAds() {
  engine::Ref<MaxController> self(this);
  auto& events = AdSdk::Interstitial();
  events.OnAdLoadedEvent.Add(On(self, &MaxController::OnInterstitialLoadedEvent));
  events.OnAdLoadFailedEvent.Add(On(self, &MaxController::OnInterstitialLoadFailedEvent));
  events.OnAdDisplayedEvent.Add(On(self, &MaxController::OnInterstitialDisplayedEvent));
  events.OnAdDisplayFailedEvent.Add(On(self, &MaxController::OnInterstitialAdFailedToDisplayEvent));
  events.OnAdHiddenEvent.Add(On(self, &MaxController::OnInterstitialHiddenEvent));
  // The first load comes after the handlers are in place, so its success or failure is not missed.
  LoadInterstitial();
}

void MaxController::InitializeRewardedAds() {
  engine::Ref<MaxController> self(this);
  auto& events = AdSdk::Rewarded();
  events.OnAdLoadedEvent.Add(On(self, &MaxController::OnRewardedAdLoadedEvent));
  events.OnAdLoadFailedEvent.Add(On(self, &MaxController::OnRewardedAdLoadFailedEvent));
  events.OnAdDisplayFailedEvent.Add(On(self, &MaxController::OnRewardedAdFailedToDisplayEvent));
  events.OnAdDisplayedEvent.Add(On(self, &MaxController::OnRewardedAdDisplayedEvent));
  events.OnAdClickedEvent.Add(On(self, &MaxController::OnRewardedAdClickedEvent));
  events.OnAdHiddenEvent.Add(On(self, &MaxController::OnRewardedAdHiddenEvent));
  events.OnAdReceivedRewardEvent.Add(On(self, &MaxController::OnRewardedAdReceivedRewardEvent));
  LoadRewardedAd();
}

void MaxController::OnBannerAdLoadedEvent(const std::string&, const AdInfo&) {}

void MaxController::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) {
  // A success ends the run of failures, so the next failure waits 2 s again.
  retryAttemptInterstitial = 0;
}

void MaxController::OnInterstitialLoadFailedEvent(const std::string&, const ErrorInfo&) {
  // Counted before the delay is computed, so the first failure passes 1 and waits 2 s, not 1 s.
  ++retryAttemptInterstitial;
  Invoke("LoadInterstitial", RetryDelaySeconds(retryAttemptInterstitial));
}

void MaxController::OnInterstitialDisplayedEvent(const std::string&, const AdInfo&) {}

void MaxController::OnInterstitialAdFailedToDisplayEvent(const std::string&, const ErrorInfo&,
                                                         const AdInfo&) {
  // A failed display is not a failed load: the retry counter stays as it is and the next load
  // starts without delay.
  LoadInterstitial();
}

void MaxController::OnInterstitialHiddenEvent(const std::string&, const AdInfo&) {
  LoadInterstitial();
  // The member is emptied before the callback runs. The callback therefore runs once, and if it
  // asks for another interstitial, the action stored by that request is not wiped afterwards.
  Action shown = std::exchange(onInterstitialShown, nullptr);
  if (shown) shown();
}

void MaxController::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
  retryAttemptRewarded = 0;
}

void MaxController::OnRewardedAdLoadFailedEvent(const std::string&, const ErrorInfo&) {
  ++retryAttemptRewarded;
  // Interstitial and rewarded failures are counted apart, so trouble with one format does not slow
  // the other.
  Invoke("LoadRewardedAd", RetryDelaySeconds(retryAttemptRewarded));
}

void MaxController::OnRewardedAdFailedToDisplayEvent(const std::string&, const ErrorInfo&,
                                                     const AdInfo&) {
  LoadRewardedAd();
}

void MaxController::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {}

void MaxController::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {}

// Closing the ad only fetches the next one; the reward is paid by the handler below, on its own
// event.
void MaxController::OnRewardedAdHiddenEvent(const std::string&, const AdInfo&) { LoadRewardedAd(); }

void MaxController::OnRewardedAdReceivedRewardEvent(const std::string&, const Reward&,
                                                    const AdInfo&) {
  // Taken out before it is called, so a repeated reward event finds nothing to run and pays once.
  Action reward = std::exchange(onRewardEarned, nullptr);
  if (reward) reward();
}

void MaxController::BannerShow() { AdSdk::ShowBanner(bannerAdUnitId); }
void MaxController::BannerHide() { AdSdk::HideBanner(bannerAdUnitId); }
void MaxController::BannerDestroy() { AdSdk::DestroyBanner(bannerAdUnitId); }

// Also called by its string name through Invoke after a failed load, so the name must match that
// string and the registered operation.
void MaxController::LoadInterstitial() { AdSdk::LoadInterstitial(interstitialAdUnitId); }

bool MaxController::IsInterstitialReady() const {
  return AdSdk::IsInterstitialReady(interstitialAdUnitId);
}

void MaxController::ShowInterstitial(Action onShown) {
  // Stored before the SDK call, so the callback is in place even if an event arrives during that
  // call.
  onInterstitialShown = std::move(onShown);
  AdSdk::ShowInterstitial(interstitialAdUnitId);
}

void MaxController::LoadRewardedAd() { AdSdk::LoadRewardedAd(rewardedAdUnitId); }

bool MaxController::IsRewardedReady() const { return AdSdk::IsRewardedAdReady(rewardedAdUnitId); }

void MaxController::ShowRewarded(Action onRewarded) {
  // Replaces any action left from an earlier ad, so a reward goes to the latest request.
  onRewardEarned = std::move(onRewarded);
  AdSdk::ShowRewardedAd(rewardedAdUnitId);
}

}  // namespace game

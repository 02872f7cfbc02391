// MaxController is the only code that talks to the ad-mediation SDK: it starts the SDK with the
// consent flags, creates the banner, sets up the interstitial and rewarded ad units with their
// event handlers, loads a new ad after every use, retries failed loads after 2, 4, 8 ... 64
// seconds, and hands a dismissal or a reward on to the one action kept per ad kind. Its key and
// ad unit identifiers are settings. A behaviour registered once (a later one destroys its whole
// object), whose object survives scene changes; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "platform/ads/AdSdk.h"

namespace engine {
class Settings;
}

namespace game {

class MaxController : public engine::Behaviour {
 public:
  using Action = std::function<void()>;

  std::string sdkKey, bannerAdUnitId, interstitialAdUnitId, rewardedAdUnitId;
  Action onInterstitialShown, onRewardEarned;
  // Load failures since the kind's last successful load.
  int32_t retryAttemptInterstitial = 0, retryAttemptRewarded = 0;

  static MaxController* instance() { return instance_.Get(); }
  static void DefineSettings(engine::Settings& settings);

  MaxController();

  // Starts the SDK; the ad units are set up when it reports that it is initialised.
  void Init();

  void BannerShow();
  void BannerHide();
  void BannerDestroy();

  void LoadInterstitial();
  bool IsInterstitialReady() const;
  // Keeps `onShown` (may be none; it replaces a kept one) for the dismissal and shows the
  // interstitial, without asking whether one is ready.
  void ShowInterstitial(Action onShown);

  void LoadRewardedAd();
  bool IsRewardedReady() const;
  // Keeps `onRewarded` (it replaces a kept one) for the reward and shows the rewarded ad.
  void ShowRewarded(Action onRewarded);

  // The delay before the next load after `failures` failures in a row: 2^min(6, failures) s.
  static double RetryDelaySeconds(int32_t failures);

 protected:
  void Awake() override;

 private:
  void OnSdkInitialized();
  void InitializeBannerAds();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();

  void OnBannerAdLoadedEvent(const std::string& adUnitId, const platform::ads::AdInfo& adInfo);
  void OnInterstitialLoadedEvent(const std::string& adUnitId, const platform::ads::AdInfo& adInfo);
  void OnInterstitialLoadFailedEvent(const std::string& adUnitId,
                                     const platform::ads::ErrorInfo& errorInfo);
  void OnInterstitialDisplayedEvent(const std::string& adUnitId,
                                    const platform::ads::AdInfo& adInfo);
  void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId,
                                            const platform::ads::ErrorInfo& errorInfo,
                                            const platform::ads::AdInfo& adInfo);
  void OnInterstitialHiddenEvent(const std::string& adUnitId, const platform::ads::AdInfo& adInfo);
  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const platform::ads::AdInfo& adInfo);
  void OnRewardedAdLoadFailedEvent(const std::string& adUnitId,
                                   const platform::ads::ErrorInfo& errorInfo);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId,
                                        const platform::ads::ErrorInfo& errorInfo,
                                        const platform::ads::AdInfo& adInfo);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const platform::ads::AdInfo& adInfo);
  void OnRewardedAdClickedEvent(const std::string& adUnitId, const platform::ads::AdInfo& adInfo);
  void OnRewardedAdHiddenEvent(const std::string& adUnitId, const platform::ads::AdInfo& adInfo);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId,
                                       const platform::ads::Reward& reward,
                                       const platform::ads::AdInfo& adInfo);

  static inline engine::Ref<MaxController> instance_;
};

}  // namespace game

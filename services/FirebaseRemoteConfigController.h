// FirebaseRemoteConfigController holds the tuning values of the ads and the rating prompt: the
// turns before the first interstitial, the rating prompt's turn list, and the interstitial
// capping seconds after an interstitial and after a rewarded ad. So far they keep their built-in
// values; the fetch of remote values comes with the remote-configuration work. It installs
// itself as the capping countdown's source of values. A single-instance behaviour whose object
// survives scene changes; main thread only.
#pragma once

#include <atomic>
#include <string>

#include "foundation/MyUtil.h"
#include "foundation/SingletonBehaviour.h"
#include "story/CallbackList.h"

namespace game {

class FirebaseRemoteConfigController
    : public Tarvo::TarvoLibs::Utils::SingletonBehaviour<FirebaseRemoteConfigController>,
      public Tarvo::TarvoLibs::Utils::MyUtil::CappingValues {
 public:
  static constexpr int kFirstInterstitialLevel = 5;

  // Raised once, on a worker thread, when the remote-configuration SDK's start-up check has
  // finished; IsInitialized is set once the remote values are being set up.
  static inline CallbackList Initialized;
  static inline std::atomic<bool> IsInitialized{false};

  int first_interstitial_level = kFirstInterstitialLevel;
  std::string rate_us_android = "[4, 5, 5]";
  int interstitial_capping_seconds = Tarvo::TarvoLibs::Utils::MyUtil::kDefaultInterstitialCap;
  int after_rewarded_int_delay = Tarvo::TarvoLibs::Utils::MyUtil::kDefaultAfterRewardedIntDelay;

  int GetFirstInterstitialShow() const { return first_interstitial_level; }
  int GetInterstitialCap() const override { return interstitial_capping_seconds; }
  int GetAfterRewardedIntDelay() const override { return after_rewarded_int_delay; }
  // Element `index` of the rating prompt's list ("[4, 5, 5]"); 5 when it cannot be read.
  int GetRateScreenShowLevel(int index) const;

 protected:
  void Awake() override;
};

}  // namespace game

// MaxController is the wrapper around the ad-mediation SDK through which the ad facade asks for
// interstitials and rewarded ads. So far it loads both kinds when it starts and again after each
// ad, and forwards the rest to the SDK; the banner, the consent-gated start and the load back-off
// come with the ad work. A single-instance behaviour whose object survives scene changes; main
// thread only.
#pragma once

#include <functional>

#include "foundation/SingletonBehaviour.h"

namespace game {

class MaxController : public Tarvo::TarvoLibs::Utils::SingletonBehaviour<MaxController> {
 public:
  using Action = std::function<void()>;

  void Init();

  bool IsInterstitialReady() const;
  void LoadInterstitial();
  // `onShown` (may be none) runs once when the interstitial is dismissed.
  void ShowInterstitial(Action onShown);

  bool IsRewardedReady() const;
  void LoadRewardedAd();
  // `onRewarded` runs once when the SDK reports the reward.
  void ShowRewarded(Action onRewarded);

 protected:
  void Awake() override;
};

}  // namespace game

// AdController is the one entry through which the game asks for ads: it hands its ad start-up to
// the consent manager, decides whether an interstitial may be shown (its gates: remove-ads, the
// turns played, a just-paid rewarded choice, the capping countdown, the network, a loaded ad),
// shows rewarded ads and tells whether one is ready, and shows the banner unless ads are removed.
// Every request goes to the mediation wrapper MaxController. A single-instance behaviour whose
// object survives scene changes; main thread only.
#pragma once

#include <functional>

#include "engine/Color.h"
#include "foundation/SingletonBehaviour.h"

namespace game {

class AdController : public Tarvo::TarvoLibs::Utils::SingletonBehaviour<AdController> {
 public:
  using Action = std::function<void()>;

  // Not set by anything: while false, the wrapper reports no ad revenue.
  bool UseTRoas = false;

  bool IsAdsRemoved() const;
  // Fewer turns played over all lives than the remote "first_interstitial_level".
  bool isLevelSmallThanFirstInterstitialControlLevel() const;

  // Starts the mediation wrapper; the consent manager calls it once consent allows ads.
  void InitAds();
  // Shows an interstitial when every gate passes; `onShown` (may be none) runs when it is
  // dismissed, and is dropped otherwise.
  void ShowInterstitial(Action onShown);
  // True when a rewarded ad is loaded; otherwise starts a load and answers false.
  bool IsRewardedReady();
  // Shows the loaded rewarded ad; `onRewarded` runs once when the reward is granted. With none
  // loaded it only starts a load and drops the action.
  void ShowRewarded(Action onRewarded);
  // Unless ads are removed.
  void BannerShow();
  // Hides the banner, whatever the remove-ads flag says.
  void BannerHide();
  void BannerDestroy();
  // How far up from the screen's foot the banner reaches now: 0 without one or with ads removed.
  static float BannerInset();
  // White with alpha 1/255.
  engine::Color GetBannerBackgroundColor() const;
  void MuteMusic(bool mute);

 protected:
  void Awake() override;
  // Hands the ad start-up to the consent manager.
  void Start() override;
};

}  // namespace game

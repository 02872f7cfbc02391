// AdSdk stands in for the ad-mediation SDK: one interstitial and one rewarded ad, each loaded on
// request when the settings make ads available ("ads_interstitial_ready", "ads_rewarded_ready";
// tests set them with SetInterstitialReady / SetRewardedReady) and used up by showing it. An ad
// "plays" as a full-screen overlay that takes every tap for "ads_play_seconds" of real time; a
// rewarded ad then grants its reward, and either kind reports that it was dismissed. Main thread
// only; the state is process-wide and the overlay belongs to the engine.
#pragma once

#include <functional>
#include <optional>

namespace engine {
class Settings;
}

namespace platform::ads {

class AdSdk {
 public:
  using Action = std::function<void()>;

  static void DefineSettings(engine::Settings& settings);

  static bool IsInterstitialReady();
  static void LoadInterstitial();
  // Plays the loaded interstitial; `onDismissed` (may be none) runs when it ends. Nothing
  // happens when none is loaded.
  static void ShowInterstitial(Action onDismissed);

  static bool IsRewardedReady();
  static void LoadRewarded();
  // Plays the loaded rewarded ad: `onRewarded` runs once when it has been watched to the end,
  // then `onDismissed` (either may be none). Nothing happens when none is loaded.
  static void ShowRewarded(Action onRewarded, Action onDismissed);

  // An ad is on screen.
  static bool IsShowing() { return showing_; }

  // Makes ads of the kind available (and loaded) or not, whatever the settings say.
  static void SetInterstitialReady(bool ready);
  static void SetRewardedReady(bool ready);
  // Back to the settings and nothing loaded, for tests.
  static void Reset();

 private:
  static bool Available(const std::optional<bool>& override, const char* setting);
  static void Play(const char* title, Action onRewarded, Action onDismissed);

  static inline std::optional<bool> interstitialOverride_, rewardedOverride_;
  static inline bool interstitialLoaded_ = false, rewardedLoaded_ = false;
  static inline bool showing_ = false;
};

}  // namespace platform::ads

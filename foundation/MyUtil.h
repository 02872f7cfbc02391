// MyUtil holds the game's static helpers: colour codes, text resources, the town map's scale
// factor and the interstitial capping countdown, the seconds during which no interstitial may be
// shown. Showing an interstitial or a rewarded ad adds the remote-configuration values to it and
// restarts the one-second countdown on the routine host; the splash screen resets it; the ad
// facade asks CheckInterstitialTime. The countdown lives in memory only and runs on scaled frame
// time. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "foundation/Color32.h"

namespace Tarvo::TarvoLibs::Utils {

class MyUtil : public engine::Behaviour {
 public:
  enum class InterstitialTimeValues { Reset = 0, InterstitialShowed = 1, RewardedShowed = 2 };

  // The remote values the countdown adds; the remote-configuration controller implements it and
  // installs itself with SetCappingValues when it registers.
  class CappingValues {
   public:
    virtual int GetInterstitialCap() const = 0;
    virtual int GetAfterRewardedIntDelay() const = 0;

   protected:
    ~CappingValues() = default;
  };
  static constexpr int kDefaultInterstitialCap = 120;
  static constexpr int kDefaultAfterRewardedIntDelay = 30;

  // Seconds left; 0 at start.
  static inline int remainingTimeForInterstitial = 0;

  // While none is installed, or the installed behaviour is gone, the built-in defaults apply.
  static void SetCappingValues(engine::Ref<engine::Behaviour> controller);

  // Reset sets 0 (a running countdown ends at its next step); the others add their remote value
  // and restart the countdown, whose first step takes a second off at once.
  static void SetTimeValueForInterstitial(InterstitialTimeValues timeValue);
  // True, with the countdown set to 0, when nothing remains.
  static bool CheckInterstitialTime();

  // The colour of a code of six or eight hexadecimal digits after any leading "#" (red, green,
  // blue, then alpha; more digits are ignored). Six digits take the alpha `a`. Raises
  // std::invalid_argument for a shorter, seven-digit or not hexadecimal code.
  static Color32 GetRgbaValue(std::string_view colorCode, uint8_t a = 255);
  // The text of the packaged text resource at `path`; "" when there is none.
  static std::string LoadResourceTextFile(std::string_view path);
  // 1 on a 9:16 portrait screen, smaller on taller ones.
  static float GetScaleFactor();

 private:
  static engine::Routine Countdown();
  static void RestartCountdown();

  static inline engine::RoutineHandle corTimer;
  static inline engine::Ref<engine::Behaviour> cappingValues;
};

}  // namespace Tarvo::TarvoLibs::Utils

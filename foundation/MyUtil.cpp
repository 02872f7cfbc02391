/*
 * Parses colour codes two digits at a time, derives a scale from the screen's shape and keeps a
 * shared counter of seconds. Ad events raise the counter and replace the routine that lowers it.
 * CheckInterstitialTime looks only at the counter, not at whether the routine still runs.
 */
#include "foundation/MyUtil.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/ui/UiSystem.h"
#include "foundation/CoroutineManagerExtensions.h"

namespace Tarvo::TarvoLibs::Utils {
namespace {

// The byte that the two hexadecimal digits at `at` give.
uint8_t HexPair(std::string_view code, size_t at, std::string_view whole) {
  unsigned value = 0;
  const char* first = code.data() + at;
  const char* last = first + 2;
  // The length test comes first, so no digit beyond the code is read. from_chars stops at the
  // first character that is no hexadecimal digit: "1G" ends one short of `last` and raises.
  if (at + 2 > code.size() || std::from_chars(first, last, value, 16).ptr != last) {
    throw std::invalid_argument("\"" + std::string(whole) + "\" is not a colour code");
  }
  return static_cast<uint8_t>(value);
}

}  // namespace

Color32 MyUtil::GetRgbaValue(std::string_view colorCode, uint8_t a) {
  std::string_view code = colorCode;
  // For an empty code or one of "#" alone the search gives npos; the minimum turns that into the
  // full length, and HexPair then raises.
  code.remove_prefix(std::min(code.find_first_not_of('#'), code.size()));
  return {HexPair(code, 0, colorCode), HexPair(code, 2, colorCode), HexPair(code, 4, colorCode),
          code.size() == 6 ? a : HexPair(code, 6, colorCode)};
}

float MyUtil::GetScaleFactor() {
  const engine::Vec2 screen = engine::UiSystem::Current().ScreenSize();
  // A 1080 x 1920 screen gives 1; 1080 x 2400 gives 1.7778 / 2.2222, about 0.8.
  return 1.7777778f / (screen.y / screen.x);
}

void MyUtil::SetCappingValues(engine::Ref<engine::Behaviour> controller) {
  cappingValues = std::move(controller);
}

void MyUtil::SetTimeValueForInterstitial(InterstitialTimeValues timeValue) {
  // The cast also gives null for a behaviour that does not implement CappingValues, so the
  // defaults apply then too.
  const auto* values = dynamic_cast<const CappingValues*>(cappingValues.Get());
  switch (timeValue) {
    case InterstitialTimeValues::Reset:
      remainingTimeForInterstitial = 0;
      return;
    case InterstitialTimeValues::InterstitialShowed:
      // Adds to what is left: 50 seconds and the default cap make 170.
      remainingTimeForInterstitial +=
          values ? values->GetInterstitialCap() : kDefaultInterstitialCap;
      break;
    case InterstitialTimeValues::RewardedShowed:
      remainingTimeForInterstitial +=
          values ? values->GetAfterRewardedIntDelay() : kDefaultAfterRewardedIntDelay;
      break;
  }
  RestartCountdown();
}

bool MyUtil::CheckInterstitialTime() {
  if (remainingTimeForInterstitial > 0) return false;
  remainingTimeForInterstitial = 0;
  return true;
}

void MyUtil::RestartCountdown() {
  // Without this stop, two routines would lower the same counter and the time would run out early.
  if (corTimer) CoroutineManagerExtensions::StopCoroutine(corTimer);
  corTimer = CoroutineManagerExtensions::StartCoroutine(Countdown());
}

engine::Routine MyUtil::Countdown() {
  while (remainingTimeForInterstitial > 0) {
    // Lowered before the wait, so a count of 3 reaches 0 after two waits.
    --remainingTimeForInterstitial;
    co_await engine::WaitSeconds(1);
  }
  remainingTimeForInterstitial = 0;
}

std::string MyUtil::LoadResourceTextFile(std::string_view path) {
  return engine::Engine::Current().GetResources().LoadText(path);
}

}  // namespace Tarvo::TarvoLibs::Utils

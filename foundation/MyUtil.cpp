#include "foundation/MyUtil.h"

#include "engine/Engine.h"
#include "foundation/CoroutineManagerExtensions.h"

namespace Tarvo::TarvoLibs::Utils {

void MyUtil::SetCappingValues(engine::Ref<engine::Behaviour> controller) {
  cappingValues = std::move(controller);
}

void MyUtil::SetTimeValueForInterstitial(InterstitialTimeValues timeValue) {
  const auto* values = dynamic_cast<const CappingValues*>(cappingValues.Get());
  switch (timeValue) {
    case InterstitialTimeValues::Reset:
      remainingTimeForInterstitial = 0;
      return;
    case InterstitialTimeValues::InterstitialShowed:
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
  if (corTimer) CoroutineManagerExtensions::StopCoroutine(corTimer);
  corTimer = CoroutineManagerExtensions::StartCoroutine(Countdown());
}

engine::Routine MyUtil::Countdown() {
  while (remainingTimeForInterstitial > 0) {
    --remainingTimeForInterstitial;
    co_await engine::WaitSeconds(1);
  }
  remainingTimeForInterstitial = 0;
}

std::string MyUtil::LoadResourceTextFile(std::string_view path) {
  return engine::Engine::Current().GetResources().LoadText(path);
}

}  // namespace Tarvo::TarvoLibs::Utils

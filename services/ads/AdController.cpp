/*
 * Puts the game's ad rules in front of MaxController. Start waits for the consent manager, whose
 * callback reaches InitAds and so MaxController::Init; later requests look the wrapper up afresh
 * and do nothing when there is none. Interstitials and rewarded ads share the capping countdown in
 * MyUtil, and an interstitial also reads and clears a flag on the gameplay manager.
 */
#include "services/ads/AdController.h"

#include <exception>
#include <string>

#include "engine/Application.h"
#include "engine/Prefs.h"
#include "foundation/MyUtil.h"
#include "foundation/TarvoDebug.h"
#include "platform/ads/AdSdk.h"
#include "services/ads/MaxController.h"
#include "services/consent/TarvoGdprManager.h"
#include "services/remoteconfig/FirebaseRemoteConfigController.h"
#include "story/data/DataManagerNEW.h"
#include "story/gameplay/GamePlayManager.h"

namespace game {

using Tarvo::TarvoLibs::Utils::MyUtil;
using Tarvo::TarvoLibs::Utils::TarvoDebug;

void AdController::Awake() {
  SingletonBehaviour::Awake();
  // Only the registered instance is kept across scenes; a duplicate is left unmarked.
  if (instance() == this) Owner().MarkSurvivesSceneChange();
}

void AdController::Start() {
  // A later duplicate loses its component at the end of the frame; it starts nothing.
  if (instance() != this) return;
  // The callback captures nothing and asks for the instance when it runs, so it does not depend on
  // this object still being alive when consent ends.
  VadavAzavov::TarvoLibs::GDPR::TarvoGdprManager::Instance().Init([] {
    if (AdController* ads = instance()) ads->InitAds();
  });
}

void AdController::InitAds() {
  if (MaxController* max = MaxController::instance()) max->Init();
}

bool AdController::IsAdsRemoved() const { return DataManagerNEW::AdsRemoved(); }

float AdController::BannerInset() {
  return DataManagerNEW::AdsRemoved() ? 0 : platform::ads::AdSdk::BannerBottomInset();
}

bool AdController::isLevelSmallThanFirstInterstitialControlLevel() const {
  const FirebaseRemoteConfigController* config = FirebaseRemoteConfigController::instance();
  const int level = config ? config->GetFirstInterstitialShow()
                           : FirebaseRemoteConfigController::kFirstInterstitialLevel;
  // The comparison is strict: with a level of 10, 9 turns still block the ad and 10 let it
  // through. Without a configuration object the built-in level applies.
  return DataManagerNEW::TotalTurnCount() < level;
}

void AdController::ShowInterstitial(Action onShown) {
  if (IsAdsRemoved()) return;
  if (isLevelSmallThanFirstInterstitialControlLevel()) return;
  // The flag excuses one interstitial and is cleared as it is used, so the next request is not
  // held back by it. A request stopped by the two gates above returns earlier and leaves the flag
  // set.
  if (GamePlayManager* gameplay = GamePlayManager::instance();
      gameplay && gameplay->isRewardedChoiceClicked) {
    gameplay->isRewardedChoiceClicked = false;
    return;
  }
  if (!MyUtil::CheckInterstitialTime()) return;
  if (engine::Application::InternetReachability() == engine::Reachability::NotReachable) {
    TarvoDebug::LogWarning("There is NO internet connection...");
    return;
  }
  MaxController* max = MaxController::instance();
  if (!max) return;
  if (!max->IsInterstitialReady()) {
    // This request is given up, but the load it starts can make a later one succeed.
    max->LoadInterstitial();
    return;
  }
  if (!engine::Prefs::HasKey("IsFirstInterstitialShowed")) {
    engine::Prefs::SetInt("IsFirstInterstitialShowed", 1);
  }
  // Reached only after every gate has passed, so a refused request does not restart the countdown.
  MyUtil::SetTimeValueForInterstitial(MyUtil::InterstitialTimeValues::InterstitialShowed);
  max->ShowInterstitial(std::move(onShown));
}

bool AdController::IsRewardedReady() {
  // An exception from the wrapper is logged and answered as not ready, so a caller that only asks
  // about availability is not interrupted.
  try {
    MaxController* max = MaxController::instance();
    if (!max) return false;
    if (max->IsRewardedReady()) return true;
    max->LoadRewardedAd();
  } catch (const std::exception& e) {
    TarvoDebug::Log(std::string("Exception : ") + e.what());
  }
  return false;
}

void AdController::ShowRewarded(Action onRewarded) {
  MaxController* max = MaxController::instance();
  if (!max) return;
  if (!max->IsRewardedReady()) {
    max->LoadRewardedAd();
    return;
  }
  // A rewarded ad also sets the interstitial countdown, with its own value, so the two kinds of ad
  // are spaced together.
  MyUtil::SetTimeValueForInterstitial(MyUtil::InterstitialTimeValues::RewardedShowed);
  max->ShowRewarded(std::move(onRewarded));
}

void AdController::BannerShow() {
  if (IsAdsRemoved()) return;
  if (MaxController* max = MaxController::instance()) max->BannerShow();
}

void AdController::BannerHide() {
  if (MaxController* max = MaxController::instance()) max->BannerHide();
}

void AdController::BannerDestroy() {
  if (MaxController* max = MaxController::instance()) max->BannerDestroy();
}

engine::Color AdController::GetBannerBackgroundColor() const {
  return engine::Color{1, 1, 1, 1.0f / 255};
}

void AdController::MuteMusic(bool) {}

}  // namespace game

/*
 * Forwards ad requests to AdSdk, keeps no ad state of its own, and requests the next ad from the
 * callback that ends each show.
 */
#include "services/MaxController.h"

#include "platform/ads/AdSdk.h"
#include "story/DataManagerNEW.h"

namespace game {

using platform::ads::AdSdk;

void MaxController::Awake() {
  SingletonBehaviour::Awake();
  if (instance() == this) Owner().MarkSurvivesSceneChange();
}

void MaxController::Init() {
  // Removed ads skip this interstitial load, while rewarded ads are still loaded.
  if (!DataManagerNEW::AdsRemoved()) LoadInterstitial();
  LoadRewardedAd();
}

bool MaxController::IsInterstitialReady() const { return AdSdk::IsInterstitialReady(); }

void MaxController::LoadInterstitial() { AdSdk::LoadInterstitial(); }

void MaxController::ShowInterstitial(Action onShown) {
  AdSdk::ShowInterstitial([onShown = std::move(onShown)] {
    if (onShown) onShown();
    // The instance is looked up again rather than captured, since the controller may be gone by
    // the time the ad is dismissed.
    if (MaxController* self = instance()) self->LoadInterstitial();
  });
}

bool MaxController::IsRewardedReady() const { return AdSdk::IsRewardedReady(); }

void MaxController::LoadRewardedAd() { AdSdk::LoadRewarded(); }

void MaxController::ShowRewarded(Action onRewarded) {
  AdSdk::ShowRewarded(std::move(onRewarded), [] {
    if (MaxController* self = instance()) self->LoadRewardedAd();
  });
}

}  // namespace game

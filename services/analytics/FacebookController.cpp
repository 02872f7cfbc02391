/*
 * Brings up the social SDK from Start, or only reports the activation if the SDK is already
 * initialised.
 */
#include "services/analytics/FacebookController.h"

#include "engine/SceneObject.h"
#include "foundation/TarvoDebug.h"
#include "platform/social/SocialSdk.h"

namespace game {
namespace {

using platform::social::SocialSdk;
using Tarvo::TarvoLibs::Utils::TarvoDebug;

}  // namespace

void FacebookController::Awake() {
  SingletonBehaviour::Awake();
  Owner().MarkSurvivesSceneChange();
}

// The engine starts a duplicate before it removes its component; only the registered one acts.
void FacebookController::Start() {
  if (instance() != this) return;
  if (SocialSdk::IsInitialized()) {
    // No initialisation is attempted on this path, so onFacebookInitialized is not raised.
    SocialSdk::ActivateApp();
  } else {
    SocialSdk::Init(&InitCallback, &OnHideUnity);
  }
}

void FacebookController::InitCallback() {
  // The callback is given no result, so the outcome is asked of the SDK.
  if (SocialSdk::IsInitialized()) {
    SocialSdk::ActivateApp();
  } else {
    TarvoDebug::LogError("Failed to Initialize the Facebook SDK");
  }
  // Handlers receive no outcome either; one that needs the SDK must check it itself.
  onFacebookInitialized.Invoke();
}

void FacebookController::OnHideUnity(bool isGameShown) {
  TarvoDebug::Log(isGameShown ? "Game resumed" : "Game paused");
}

}  // namespace game

/*
 * Plays the launch sequence as one coroutine: reset the per-launch state, fade the logo in and
 * out, then load the main scene.
 */
#include "town/SplashController.h"

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/ui/UiTweens.h"
#include "foundation/MyUtil.h"

namespace game {
namespace {

constexpr size_t kMainScene = 1;

}  // namespace

void SplashController::Start() { StartRoutine(StartUp()); }

engine::Routine SplashController::StartUp() {
  using Tarvo::TarvoLibs::Utils::MyUtil;
  engine::Time::SetTargetFrameRate(60);
  engine::Prefs::DeleteKey("GameAlreadyOpened");
  MyUtil::SetTimeValueForInterstitial(MyUtil::InterstitialTimeValues::Reset);
  co_await engine::WaitSeconds(0.5);
  engine::UiTweens::Fade(*canvasGroupDadirav, 1, 0.5);
  // Fades run alongside the coroutine, so the waits set the pace: this second covers the 0.5 s
  // fade-in plus 0.5 s of full logo.
  co_await engine::WaitSeconds(1);
  engine::UiTweens::Fade(*canvasGroupDadirav, 0, 2).SetEase(engine::Ease::Linear);
  co_await engine::WaitSeconds(2);
  LoadNextScene();
}

void SplashController::LoadNextScene() { engine::Engine::Current().Scenes().Load(kMainScene); }

}  // namespace game

/*
 * Runs actions after a real-time wait, as routines on a single component that Get makes when none
 * is held.
 */
#include "platform/SdkHost.h"

#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace platform {
namespace {

engine::Ref<SdkHost>& Host() {
  static engine::Ref<SdkHost> host;
  return host;
}

}  // namespace

SdkHost& SdkHost::Get() {
  if (!Host()) {
    auto& object = engine::SceneObject::Create("SdkHost");
    object.MarkSurvivesSceneChange();
    Host() = engine::Ref<SdkHost>(&object.AddComponent<SdkHost>());
  }
  return *Host();
}

void SdkHost::After(double realSeconds, std::function<void()> action) {
  SdkHost& host = Get();
  host.StartRoutine(host.Answer(realSeconds, std::move(action)));
}

// The action is taken by value so that the routine owns it across the wait, when the caller's own
// is long gone.
engine::Routine SdkHost::Answer(double realSeconds, std::function<void()> action) {
  co_await engine::WaitRealSeconds(realSeconds);
  action();
}

}  // namespace platform

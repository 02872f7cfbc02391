// CoroutineManagerExtensions starts and stops routines on an owner behaviour, or on the routine
// host (CoroutineManager) when the owner is none or destroyed. An owner that exists is always
// used, also when its object is inactive: the engine then refuses the routine (and logs it).
// Main thread only; holds nothing.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace Tarvo::TarvoLibs::Utils {

class CoroutineManagerExtensions {
 public:
  // The routine's first step runs inside this call. An empty handle when the start was refused,
  // or when the host was needed while the application quits.
  static engine::RoutineHandle StartCoroutine(engine::Routine routine,
                                              engine::Ref<engine::Behaviour> owner = {});
  // A handle of a routine that runs on another owner stops nothing.
  static void StopCoroutine(const engine::RoutineHandle& handle,
                            engine::Ref<engine::Behaviour> owner = {});

 private:
  static engine::Behaviour* OwnerOrHost(const engine::Ref<engine::Behaviour>& owner);
};

}  // namespace Tarvo::TarvoLibs::Utils

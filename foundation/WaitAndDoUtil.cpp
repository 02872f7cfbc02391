/*
 * Builds one two-step routine, WaitThenDo, and starts it with a scaled or a real wait, either on
 * the owner or on the routine host.
 */
#include "foundation/WaitAndDoUtil.h"

#include "foundation/CoroutineManagerExtensions.h"

namespace Tarvo::TarvoLibs::Utils {

// Both parameters are taken by value so that they live in the coroutine's frame; references could
// dangle once the starting call has returned.
engine::Routine WaitAndDoUtil::WaitThenDo(engine::Wait wait, std::function<void()> action) {
  co_await wait;
  action();
}

engine::RoutineHandle WaitAndDoUtil::WaitAndDo(engine::Behaviour& owner, float waitTime,
                                               std::function<void()> action) {
  return owner.StartRoutine(WaitThenDo(engine::WaitSeconds(waitTime), std::move(action)));
}

engine::RoutineHandle WaitAndDoUtil::WaitAndDoRealtime(engine::Behaviour& owner, float waitTime,
                                                       std::function<void()> action) {
  return owner.StartRoutine(WaitThenDo(engine::WaitRealSeconds(waitTime), std::move(action)));
}

engine::RoutineHandle WaitAndDoUtil::WaitAndDoRealtimeHb(engine::Behaviour*, float waitTime,
                                                         std::function<void()> action) {
  return CoroutineManagerExtensions::StartCoroutine(
      WaitThenDo(engine::WaitRealSeconds(waitTime), std::move(action)));
}

}  // namespace Tarvo::TarvoLibs::Utils

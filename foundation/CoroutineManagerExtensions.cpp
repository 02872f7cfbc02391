/*
 * Chooses the runner afresh on each call, so stopping a routine whose owner has since been
 * destroyed asks the host, not the owner that started it.
 */
#include "foundation/CoroutineManagerExtensions.h"

#include "foundation/CoroutineManager.h"

namespace Tarvo::TarvoLibs::Utils {

engine::Behaviour* CoroutineManagerExtensions::OwnerOrHost(
    const engine::Ref<engine::Behaviour>& owner) {
  if (engine::Behaviour* live = owner.Get()) return live;
  return CoroutineManager::Instance();
}

engine::RoutineHandle CoroutineManagerExtensions::StartCoroutine(
    engine::Routine routine, engine::Ref<engine::Behaviour> owner) {
  engine::Behaviour* runner = OwnerOrHost(owner);
  // With neither a live owner nor a host, the routine is dropped before its first step.
  if (!runner) return {};
  return runner->StartRoutine(std::move(routine));
}

void CoroutineManagerExtensions::StopCoroutine(const engine::RoutineHandle& handle,
                                               engine::Ref<engine::Behaviour> owner) {
  if (engine::Behaviour* runner = OwnerOrHost(owner)) runner->StopRoutine(handle);
}

}  // namespace Tarvo::TarvoLibs::Utils

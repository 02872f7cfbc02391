#include "foundation/MemoryCleaner.h"

#include "foundation/CoroutineManagerExtensions.h"

namespace Tarvo::TarvoLibs::Utils {

engine::Routine MemoryCleaner::CleanUpRoutine() {
  // The engine's unload of unreferenced assets completes in the next frame.
  co_await engine::NextFrame();
}

void MemoryCleaner::CleanUp() {
  std::lock_guard lock(lockObject);
  // A pass that ended, also with its host, leaves room for the next one.
  if (memoryCleanUpCoroutine.IsRunning()) return;
  memoryCleanUpCoroutine = CoroutineManagerExtensions::StartCoroutine(CleanUpRoutine());
}

}  // namespace Tarvo::TarvoLibs::Utils

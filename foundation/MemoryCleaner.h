// MemoryCleaner runs one clean-up pass at a time on the routine host: CleanUp starts it unless one
// is running. This engine has no collector and keeps no asset that nothing references, so the
// pass only holds its place for the frame in which the engine would unload them. Main thread
// only; the lock guards the running pass's handle.
#pragma once

#include <mutex>

#include "engine/Routine.h"

namespace Tarvo::TarvoLibs::Utils {

class MemoryCleaner {
 public:
  static void CleanUp();

 private:
  static engine::Routine CleanUpRoutine();

  static inline engine::RoutineHandle memoryCleanUpCoroutine;
  static inline std::mutex lockObject;
};

}  // namespace Tarvo::TarvoLibs::Utils

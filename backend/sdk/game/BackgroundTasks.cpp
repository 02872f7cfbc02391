/*
 * Counts each task handed over and awaits it in a wrapper that lowers the count at its end.
 */
#include "backend/sdk/game/BackgroundTasks.h"

#include "engine/Log.h"

namespace game {

void BackgroundTasks::Forget(async::Task<void> task, const char* operation) {
  // Raised before Keep is called, because Keep may finish and lower it before returning.
  ++pending_;
  Keep(std::move(task), operation);
}

async::Task<void> BackgroundTasks::Keep(async::Task<void> task, const char* operation) {
  try {
    co_await task;
  } catch (...) {
    if (operation) {
      engine::Log::Error(std::string(operation) + " failed: " + engine::DescribeCurrentException());
    }
  }
  // Reached after a failure too, since the handler above does not rethrow.
  --pending_;
}

}  // namespace game

// BackgroundTasks keeps the game-side backend operations that nobody awaits (the start-up
// authentication, the launch report): it counts them until they end and, when asked, writes a
// failure that leaves one to the engine log. The program lets those under way end before it
// exits, so no operation is cut off between its answer and its last step. Any thread may ask;
// the operations keep themselves alive until they end.
#pragma once

#include <atomic>
#include <string>

#include "async/Task.h"

namespace game {

class BackgroundTasks {
 public:
  // `operation` names a failure in the log; none leaves failures unseen.
  static void Forget(async::Task<void> task, const char* operation = nullptr);
  // Operations handed to Forget that have not ended yet.
  static bool Pending() { return pending_ > 0; }

 private:
  static async::Task<void> Keep(async::Task<void> task, const char* operation);

  static inline std::atomic<int> pending_{0};
};

}  // namespace game

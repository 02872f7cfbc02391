// WaitAndDoUtil runs an action after a wait of scaled or real seconds, as a routine: its first
// step asks for the wait and its second runs the action, so the action never runs inside the
// call (a wait of 0 or less runs it in the next frame). WaitAndDo and WaitAndDoRealtime run on
// the owner and die with it (deactivated or destroyed first: the action never runs);
// WaitAndDoRealtimeHb runs on the routine host and ends only with the host. Main thread only.
// The action must not be none.
#pragma once

#include <functional>

#include "engine/Behaviour.h"

namespace Tarvo::TarvoLibs::Utils {

class WaitAndDoUtil {
 public:
  static engine::RoutineHandle WaitAndDo(engine::Behaviour& owner, float waitTime,
                                         std::function<void()> action);
  static engine::RoutineHandle WaitAndDoRealtime(engine::Behaviour& owner, float waitTime,
                                                 std::function<void()> action);
  // The owner is ignored.
  static engine::RoutineHandle WaitAndDoRealtimeHb(engine::Behaviour* owner, float waitTime,
                                                   std::function<void()> action);

 private:
  static engine::Routine WaitThenDo(engine::Wait wait, std::function<void()> action);
};

}  // namespace Tarvo::TarvoLibs::Utils

// RoutineScheduler runs the routines of one engine: it starts them on their owner behaviour (the
// first step runs inside the start call), keeps each waiting routine until its wait is over and
// resumes it in the engine's routine phase (or at a fixed step), ends them on stop, on the owner's
// deactivation or destruction, and contains their exceptions: a failing routine ends and is
// logged. Main thread only; owned by the Engine; owns the frames of started routines.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class FrameClock;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const FrameClock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Refused (logged, empty handle) when the owner's object is not active in the hierarchy.
  RoutineHandle Start(Behaviour& owner, Routine routine);
  // Stops the routine when it runs on `owner`; false otherwise.
  bool Stop(Behaviour& owner, const RoutineHandle& handle);
  void StopAll(Behaviour& owner);

  // Resumes the routines waiting for a fixed step.
  void ResumeFixedStep();
  // Resumes the routines whose frame or time wait is over.
  void ResumeFrame();

  // Routines started and not ended.
  size_t Running() const { return running_; }
  // Running routines that do not wait in the background.
  size_t Busy() const;

 private:
  friend void detail::SuspendOn(detail::RoutineFrame, Wait, std::function<bool()>);
  friend bool detail::SuspendOnRoutine(detail::RoutineFrame,
                                       const std::shared_ptr<detail::RoutineState>&);
  friend bool detail::SuspendOnNested(detail::RoutineFrame, Routine&);
  using StatePtr = std::shared_ptr<detail::RoutineState>;

  StatePtr Launch(Behaviour& owner, Routine routine);
  void Resume(const StatePtr& state);
  void Finish(const StatePtr& state);
  void End(detail::RoutineState& state);
  void StopState(const StatePtr& state);
  bool WaitIsOver(const detail::RoutineState& state) const;

  const FrameClock& clock_;
  std::vector<StatePtr> waiting_;
  std::vector<StatePtr> fixedWaiting_;
  size_t running_ = 0;
};

}  // namespace engine

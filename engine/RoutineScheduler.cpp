/*
 * Carries each routine's coroutine frame from its first step to its end. Launch runs that first
 * step, and a step that suspends goes into a wait list or is linked to another routine. Resume
 * continues it, and it ends through Finish when it runs out or fails, or through StopState when it
 * is stopped. Ending only sets `ended`, so the wait lists may still hold ended states and their
 * readers skip them.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/CallbackBoundary.h"
#include "engine/FrameClock.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace engine {
namespace {

void DestroyFrame(detail::RoutineState& state) {
  // The handle is emptied before the frame is destroyed, so a second call for the same state does
  // nothing.
  if (state.frame) std::exchange(state.frame, {}).destroy();
}

}  // namespace

namespace detail {

// The shared state of the routine whose frame this is.
static std::shared_ptr<RoutineState> StateOf(RoutineFrame frame) {
  auto state = frame.promise().state->shared_from_this();
  if (state->ended) return nullptr;  // stopped during this very step
  return state;
}

void SuspendOn(RoutineFrame frame, Wait wait, std::function<bool()> done) {
  auto state = StateOf(frame);
  if (!state) return;  // the scheduler frees the frame once the step returns
  RoutineScheduler& s = *state->scheduler;
  state->waitKind = wait.kind;
  state->waitInBackground = wait.background;
  // WaitIsOver needs a higher frame count than this: a routine that suspends in frame 10 goes on
  // in frame 11 at the earliest.
  state->waitFrame = s.clock_.FrameCount();
  state->waitDone = std::move(done);
  if (wait.kind == Wait::Kind::ScaledSeconds) state->waitUntil = s.clock_.Time() + wait.seconds;
  if (wait.kind == Wait::Kind::RealSeconds) {
    state->waitUntil = s.clock_.UnscaledTime() + wait.seconds;
  }
  (wait.kind == Wait::Kind::FixedStep ? s.fixedWaiting_ : s.waiting_).push_back(std::move(state));
}

bool SuspendOnRoutine(RoutineFrame frame, const std::shared_ptr<RoutineState>& target) {
  auto state = StateOf(frame);
  if (!state) return true;
  // StopState may later move this routine into waiting_ without touching the flag; a leftover true
  // would make Busy leave it out.
  state->waitInBackground = false;
  target->waiters.push_back(state);
  return true;
}

bool SuspendOnNested(RoutineFrame frame, Routine& nested) {
  auto state = StateOf(frame);
  if (!state) return true;
  state->waitInBackground = false;
  RoutineScheduler& s = *state->scheduler;
  // Launch runs the child's first step right here, inside the parent's own step, so either of them
  // may have ended when it returns.
  auto child = s.Launch(*state->owner, std::move(nested));
  if (state->ended) return true;   // the child's first step stopped this routine
  if (child->ended) return false;  // done in its first step: go on at once
  // Linked only after the first step: a child that finishes in it finds no parent, so Finish does
  // not resume a parent that is still running.
  state->child = child;
  child->parent = state;
  return true;
}

}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
  for (auto* list : {&waiting_, &fixedWaiting_}) {
    for (auto& s : *list) DestroyFrame(*s);
  }
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  if (!routine.Valid()) return {};
  if (!owner.Owner().ActiveInHierarchy()) {
    Log::Warning("Routine couldn't be started because the object '" + owner.OwnerPath() +
                 "' is inactive.");
    return {};
  }
  // The first step has already run, so the handle may refer to a routine that has ended.
  return RoutineHandle(Launch(owner, std::move(routine)));
}

RoutineScheduler::StatePtr RoutineScheduler::Launch(Behaviour& owner, Routine routine) {
  auto state = std::make_shared<detail::RoutineState>();
  state->frame = routine.Release();
  state->owner = &owner;
  state->scheduler = this;
  state->frame.promise().state = state.get();
  // Listing and counting come before the first step, because a routine that ends in it is unlisted
  // and counted down by End.
  owner.routines_.push_back(state);
  ++running_;
  Resume(state);
  return state;
}

void RoutineScheduler::Resume(const StatePtr& state) {
  state->resuming = true;
  {
    CallbackScope scope;
    state->frame.resume();
  }
  state->resuming = false;
  // Tested before done(): StopState has already ended a routine stopped during its own step and
  // left just the frame to free. Finish would count it down twice.
  if (state->ended) {
    DestroyFrame(*state);
  } else if (state->frame.done()) {
    Finish(state);
  }
}

void RoutineScheduler::Finish(const StatePtr& state) {
  // The promise lives in the frame, so the error is taken out before DestroyFrame.
  std::exception_ptr error = state->frame.promise().error;
  if (error) {
    std::string what;
    try {
      std::rethrow_exception(error);
    } catch (...) {
      what = DescribeCurrentException();
    }
    Log::Error("Routine on '" + state->owner->OwnerPath() + "' (" + state->owner->TypeName() +
               ") failed: " + what);
  }
  End(*state);
  DestroyFrame(*state);
  // A parent goes on within this same call, not a frame later.
  if (auto parent = state->parent.lock(); parent && !parent->ended) {
    parent->child.reset();
    Resume(parent);
  }
  auto waiters = std::move(state->waiters);
  for (auto& w : waiters) {
    // Checked for each waiter in turn, since the step of an earlier one may have stopped it.
    if (auto waiter = w.lock(); waiter && !waiter->ended) Resume(waiter);
  }
}

// Must run once per routine, as running_ is unsigned and would wrap. The caller holds its own
// share of the state, because the owner's share is dropped here.
void RoutineScheduler::End(detail::RoutineState& state) {
  state.ended = true;
  state.waitDone = nullptr;
  --running_;
  auto& list = state.owner->routines_;
  list.erase(std::remove_if(list.begin(), list.end(), [&](auto& s) { return s.get() == &state; }),
             list.end());
}

void RoutineScheduler::StopState(const StatePtr& state) {
  if (state->ended) return;
  // Stopping the child queues this routine as its parent, but End follows at once and ResumeFrame
  // then drops the entry.
  if (auto child = std::exchange(state->child, nullptr)) StopState(child);
  End(*state);
  if (!state->resuming) DestroyFrame(*state);
  // Whoever waited for this routine goes on in the next routine phase.
  std::vector<std::weak_ptr<detail::RoutineState>> wake = std::move(state->waiters);
  wake.push_back(state->parent);
  for (auto& w : wake) {
    auto waiter = w.lock();
    if (!waiter || waiter->ended) continue;
    waiter->child.reset();
    waiter->waitKind = Wait::Kind::NextFrame;
    // With -1 the wait needs no new frame, so the waiter can go on in this frame if its routine
    // phase is still to come.
    waiter->waitFrame = -1;
    waiting_.push_back(std::move(waiter));
  }
}

bool RoutineScheduler::Stop(Behaviour& owner, const RoutineHandle& handle) {
  if (!handle.state_ || handle.state_->ended || handle.state_->owner != &owner) return false;
  StopState(handle.state_);
  return true;
}

void RoutineScheduler::StopAll(Behaviour& owner) {
  if (owner.routines_.empty()) return;
  // A copy, because End erases from owner.routines_ while the loop runs.
  auto all = owner.routines_;
  for (auto& s : all) StopState(s);
}

// Routines that wait for another routine are in neither list and count as busy: 5 running with 2
// background waits gives 3.
size_t RoutineScheduler::Busy() const {
  size_t background = 0;
  for (const auto* list : {&waiting_, &fixedWaiting_}) {
    for (const auto& s : *list) background += !s->ended && s->waitInBackground;
  }
  return running_ > background ? running_ - background : 0;
}

bool RoutineScheduler::WaitIsOver(const detail::RoutineState& s) const {
  if (clock_.FrameCount() <= s.waitFrame) return false;
  switch (s.waitKind) {
    case Wait::Kind::ScaledSeconds:
      // The epsilon lets a time that rounding left just short of waitUntil count as reached.
      return clock_.Time() + FrameClock::kEpsilon >= s.waitUntil;
    case Wait::Kind::RealSeconds:
      return clock_.UnscaledTime() + FrameClock::kEpsilon >= s.waitUntil;
    case Wait::Kind::Task:
      return s.waitDone();
    case Wait::Kind::NextFrame:
    case Wait::Kind::FixedStep:
      return true;
  }
  return true;
}

void RoutineScheduler::ResumeFixedStep() {
  std::vector<StatePtr> due;
  // The swap sends a routine that waits for a fixed step again into the fresh list, so it runs
  // once per call.
  due.swap(fixedWaiting_);
  for (auto& s : due) {
    if (!s->ended) Resume(s);
  }
}

void RoutineScheduler::ResumeFrame() {
  std::vector<StatePtr> list;
  list.swap(waiting_);
  for (auto& s : list) {
    if (s->ended) continue;
    if (WaitIsOver(*s)) {
      Resume(s);
    } else {
      waiting_.push_back(s);
    }
  }
}

}  // namespace engine

/*
 * Keeps the list of tween states and moves each one once per frame. Add puts a state in the list,
 * Step picks the clock and drops dead tweens, and Advance runs the delay, captures the values,
 * applies progress and calls back. The `done` flag is the one signal that ends a tween: whoever
 * sets it leaves the state in the list, and Step erases it after its loop.
 */
#include "engine/tween/TweenRunner.h"

#include <cmath>

#include "engine/CallbackBoundary.h"
#include "engine/Engine.h"

namespace engine {
namespace {

void Call(const std::function<void()>& callback, const char* what) {
  if (callback) CallGuarded(callback, [&] { return std::string("A tween's ") + what; });
}

// Runs a step of the tween's own work (taking or applying values); a failure kills the tween.
template <class F>
void Apply(detail::TweenState& state, F&& step) {
  // Cleared only when the step runs to its end, so a step that is cut short leaves it set.
  bool failed = true;
  CallGuarded(
      [&] {
        step();
        failed = false;
      },
      [] { return std::string("A tween"); });
  if (failed) state.done = true;
}

// The progress at which the last loop ends: two yoyo loops go forward and back and so end at 0,
// three end at 1.
float FinalProgress(const detail::TweenState& state) {
  return state.loopType == LoopType::Yoyo && state.loops % 2 == 0 ? 0.0f : 1.0f;
}

}  // namespace

TweenRunner::TweenRunner(Engine& engine) : engine_(engine) {
  engine_.AddSystem(FramePhase::Tweens, *this);
}

TweenRunner::~TweenRunner() { engine_.RemoveSystem(*this); }

TweenRunner& TweenRunner::Current() { return Engine::Current().Extension<TweenRunner>(); }

Tween TweenRunner::Add(std::shared_ptr<detail::TweenState> state) {
  // The frame number makes Step pass over the tween for the rest of this frame; -1 lets the next
  // Step take it.
  state->madeInFrame = engine_.InFrame() ? engine_.Clock().FrameCount() : -1;
  tweens_.push_back(state);
  return Tween(std::move(state));
}

int TweenRunner::Kill(const std::function<bool(const detail::TweenState&)>& match, bool complete) {
  // Picked before any is finished, because a completion callback may add tweens and so disturb a
  // walk over the list.
  std::vector<std::shared_ptr<detail::TweenState>> picked;
  for (auto& t : tweens_) {
    if (!t->done && match(*t)) picked.push_back(t);
  }
  for (auto& t : picked) Finish(*t, complete);
  return static_cast<int>(picked.size());
}

bool TweenRunner::Any(const std::function<bool(const detail::TweenState&)>& match) const {
  for (auto& t : tweens_) {
    if (!t->done && match(*t)) return true;
  }
  return false;
}

void TweenRunner::Finish(detail::TweenState& state, bool complete) {
  if (state.done) return;
  // An endless tween has no end state, and a destroyed owner has nothing left to write to, so both
  // just stop.
  if (!complete || state.loops < 0 || (state.hasOwner && !state.owner)) {
    state.done = true;
    return;
  }
  // Applying needs the start and end values, so a tween completed before its start captures them
  // first. OnStart is not called on this way.
  if (!state.started) {
    state.started = true;
    Apply(state, [&] { state.capture(state.relative); });
    if (state.done) return;
  }
  Apply(state, [&] { state.apply(FinalProgress(state)); });
  state.done = true;
  Call(state.onComplete, "completion");
}

void TweenRunner::Step() {
  const FrameClock& clock = engine_.Clock();
  for (size_t i = 0; i < tweens_.size(); ++i) {
    // Callbacks may add tweens, which can move the list but not the states; none leaves it
    // before the end of the step.
    detail::TweenState* state = tweens_[i].get();
    if (state->done || state->madeInFrame == clock.FrameCount()) continue;
    // Checked before advancing, because the getters and setters may hold plain references into the
    // owner.
    if (state->hasOwner && !state->owner) {
      state->done = true;
      continue;
    }
    Advance(*state, state->realTime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
  }
  std::erase_if(tweens_, [](auto& t) { return t->done; });
}

void TweenRunner::Advance(detail::TweenState& s, double seconds) {
  if (!s.started) {
    s.waited += seconds;
    if (s.waited + FrameClock::kEpsilon < s.delay) return;
    // Time beyond the delay counts towards the first loop: with a delay of 0.5 and 0.6 waited, 0.1
    // is carried over.
    seconds = std::max(0.0, s.waited - s.delay);
    s.started = true;
    Apply(s, [&] { s.capture(s.relative); });
    if (s.done) return;
    Call(s.onStart, "start");
    // Any callback may kill the tween through its handle, so `done` is looked at again after each
    // one.
    if (s.done) return;
  }
  s.elapsed += seconds;
  // A finite tween of zero duration passes this on its first advance and goes straight to its end
  // state.
  if (s.loops >= 0 && s.elapsed + FrameClock::kEpsilon >= s.duration * s.loops) {
    Apply(s, [&] { s.apply(FinalProgress(s)); });
    if (s.done) return;
    Call(s.onUpdate, "update");
    if (s.done) return;
    // Set before the callback, so that a Kill from inside it returns at once and cannot complete
    // the tween twice.
    s.done = true;
    Call(s.onComplete, "completion");
    return;
  }
  // Only an endless tween of zero duration keeps this value; it is held at the end value.
  float eased = 1;
  if (s.duration > 0) {
    double loop = std::floor(s.elapsed / s.duration);
    // With a duration of 2 and 2.5 elapsed, loop is 1 and p is 0.25; a yoyo tween is then on its
    // way back and eases 0.75.
    float p = static_cast<float>((s.elapsed - loop * s.duration) / s.duration);
    bool back = s.loopType == LoopType::Yoyo && static_cast<int64_t>(loop) % 2 == 1;
    eased = Easing::Evaluate(s.ease, back ? 1 - p : p);
  }
  Apply(s, [&] { s.apply(eased); });
  if (!s.done) Call(s.onUpdate, "update");
}

size_t TweenRunner::PendingWork() const {
  size_t n = 0;
  for (auto& t : tweens_) n += !t->done && t->loops >= 0;
  return n;
}

}  // namespace engine

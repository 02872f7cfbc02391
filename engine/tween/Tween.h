// Tween is the handle of one running tween, as Tweens' factories return it: its options are set
// by chaining (SetEase, SetDelay, SetLoops, SetRealTime, SetRelative, SetId, OnStart, OnUpdate,
// OnComplete) right after it is made, and it can be asked whether it is still active or killed.
// A tween starts in the tween phase of the frame after the one that made it (a tween made
// between frames starts in the next one); its delay runs first, then it takes its start value,
// calls OnStart, and moves from the start to the end value over its duration, once per loop.
// Main thread only. The engine's TweenRunner owns the tween; a handle shares it and may outlive
// it (it then reads as not active).
#pragma once

#include <functional>
#include <memory>

#include "engine/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"

namespace engine {

enum class LoopType {
  Restart,  // every loop runs from the start value to the end value
  Yoyo,     // loops alternate forward and back
};

namespace detail {

struct TweenState {
  // What is tweened: the kill-by-target key, the object whose destruction kills the tween (when
  // set), how the start and end values are taken, and how an eased progress is applied.
  const void* target = nullptr;
  Ref<Object> owner;
  bool hasOwner = false;
  std::function<void(bool relative)> capture;
  std::function<void(float eased)> apply;

  double duration = 0;
  double delay = 0;
  Ease ease = Ease::Default;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  bool realTime = false;
  bool relative = false;
  TweenId id;
  std::function<void()> onStart, onUpdate, onComplete;

  int64_t madeInFrame = -1;
  double waited = 0;  // of the delay
  double elapsed = 0;
  bool started = false;
  bool done = false;
};

}  // namespace detail

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}

  Tween& SetEase(Ease ease);
  // Seconds before the start, once (not per loop).
  Tween& SetDelay(double seconds);
  // `count` loops (-1: endless) of the given type.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Real (unscaled) time instead of scaled time.
  Tween& SetRealTime(bool realTime = true);
  // The end value is added to the start value.
  Tween& SetRelative(bool relative = true);
  Tween& SetId(TweenId id);
  // Kill by target and "is tweening" find the tween by `target`, and its destruction kills it.
  Tween& SetTarget(const Object& target);
  Tween& OnStart(std::function<void()> call);
  Tween& OnUpdate(std::function<void()> call);
  Tween& OnComplete(std::function<void()> call);

  // Neither completed nor killed.
  bool IsActive() const;
  // Stops the tween; with `complete` a tween of finite loops first jumps to its end state and
  // calls OnComplete (an endless one is only stopped).
  void Kill(bool complete = false);

 private:
  std::shared_ptr<detail::TweenState> state_;
};

}  // namespace engine

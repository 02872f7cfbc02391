/*
 * Setters write into the state shared with the runner and return the same handle, so calls chain.
 * A handle without a state ignores them and reads as not active. The runner reads the options as
 * it works, and `relative` just once, when the values are captured, so changing that after the
 * start has no effect.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenRunner.h"

namespace engine {

Tween& Tween::SetEase(Ease ease) {
  if (state_) state_->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(double seconds) {
  if (state_) state_->delay = seconds;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (state_) {
    // Any negative count becomes the one value for endless, so -5 is stored as -1.
    state_->loops = count < 0 ? -1 : count;
    state_->loopType = type;
  }
  return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
  if (state_) state_->realTime = realTime;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (state_) state_->relative = relative;
  return *this;
}

Tween& Tween::SetId(TweenId id) {
  if (state_) state_->id = std::move(id);
  return *this;
}

Tween& Tween::SetTarget(const Object& target) {
  if (state_) {
    // Key and owner are replaced together, so the earlier target no longer finds or ends this
    // tween.
    state_->target = &target;
    state_->owner = Ref<Object>(const_cast<Object&>(target));
    state_->hasOwner = true;
  }
  return *this;
}

Tween& Tween::OnStart(std::function<void()> call) {
  if (state_) state_->onStart = std::move(call);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> call) {
  if (state_) state_->onUpdate = std::move(call);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
  if (state_) state_->onComplete = std::move(call);
  return *this;
}

bool Tween::IsActive() const { return state_ && !state_->done; }

void Tween::Kill(bool complete) {
  if (state_) TweenRunner::Finish(*state_, complete);
}

}  // namespace engine

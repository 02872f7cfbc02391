/*
 * Taps and back presses pile up in queues until BeginFrame, which first settles the back key for
 * the frame and then delivers the taps, each to the nearest willing handler up the target's
 * parents.
 */
#include "engine/Input.h"

#include "engine/CallbackBoundary.h"
#include "engine/TapHandler.h"

namespace engine {

void Input::QueueTap(SceneObject& target, std::optional<Vec2> screenPoint) {
  taps_.push_back(Tap{Ref<SceneObject>(target), screenPoint});
}

void Input::QueueBack() { ++backQueued_; }

bool Input::TakeBackKey() {
  if (!backDown_ || backTaken_) return false;
  backTaken_ = true;
  return true;
}

TapHandler* Input::FindTapHandler(SceneObject& target) {
  for (SceneObject* o = &target; o; o = o->Parent()) {
    for (size_t i = 0; i < o->ComponentCount(); ++i) {
      auto* handler = dynamic_cast<TapHandler*>(&o->ComponentAt(i));
      if (handler && handler->CatchesTaps()) return handler;
    }
  }
  return nullptr;
}

void Input::BeginFrame() {
  backDown_ = backQueued_ > 0;
  backTaken_ = false;
  if (backDown_) --backQueued_;
  // The queue is emptied before delivery, so a tap queued by a handler waits for the next frame
  // and cannot upset this loop.
  auto taps = std::move(taps_);
  taps_.clear();
  for (auto& tap : taps) {
    SceneObject* target = tap.target.Get();
    if (!target || !target->ActiveInHierarchy()) continue;
    if (TapHandler* handler = FindTapHandler(*target)) {
      tapPosition_ = tap.point;
      CallGuarded([&] { handler->OnTap(); }, [&] { return "A tap on '" + target->Path() + "'"; });
      tapPosition_.reset();
    }
  }
}

}  // namespace engine

#include "engine/Input.h"

#include "engine/CallbackBoundary.h"
#include "engine/TapHandler.h"

namespace engine {

void Input::QueueTap(SceneObject& target) { taps_.emplace_back(target); }

void Input::QueueBack() { ++backQueued_; }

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
  if (backDown_) --backQueued_;
  auto taps = std::move(taps_);
  taps_.clear();
  for (auto& ref : taps) {
    SceneObject* target = ref.Get();
    if (!target || !target->ActiveInHierarchy()) continue;
    if (TapHandler* handler = FindTapHandler(*target)) {
      CallGuarded([&] { handler->OnTap(); }, [&] { return "A tap on '" + target->Path() + "'"; });
    }
  }
}

}  // namespace engine

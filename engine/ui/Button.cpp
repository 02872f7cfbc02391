#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/CallbackBoundary.h"
#include "engine/SceneObject.h"

namespace engine {

uint64_t Button::AddListener(std::function<void()> listener) {
  listeners_.push_back(Listener{nextId_, std::move(listener)});
  return nextId_++;
}

void Button::RemoveListener(uint64_t id) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.id == id; });
}

void Button::RemoveAllListeners() { listeners_.clear(); }

void Button::Click() {
  auto listeners = listeners_;
  for (auto& l : listeners) {
    CallGuarded(l.call, [&] { return "A click listener of '" + OwnerPath() + "'"; });
  }
}

void Button::OnTap() {
  if (ActsOnTap()) Click();
}

}  // namespace engine

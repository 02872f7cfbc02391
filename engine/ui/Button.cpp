/*
 * Passes a tap that may act on to the bound handlers and then the listeners; Click skips the
 * check, so code can press a button that is not interactable.
 */
#include "engine/ui/Button.h"

#include "engine/CallbackBoundary.h"
#include "engine/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

uint64_t Button::AddListener(std::function<void()> listener) {
  return listeners_.Add(std::move(listener));
}

void Button::RemoveListener(uint64_t id) { listeners_.Remove(id); }

void Button::RemoveAllListeners() { listeners_.Clear(); }

bool Button::ActsOnTap() const {
  return IsActiveAndEnabled() && interactable_ && CanvasGroup::InteractableAt(Owner());
}

void Button::Click() {
  // Works on a copy, so a handler that replaces the bound calls does not disturb the loop.
  auto bound = bound_;
  for (auto& call : bound) {
    CallGuarded(call, [&] { return call.operation + " bound to '" + OwnerPath() + "'"; });
  }
  listeners_.Call([&] { return "A click listener of '" + OwnerPath() + "'"; });
}

void Button::OnTap() {
  if (ActsOnTap()) Click();
}

}  // namespace engine

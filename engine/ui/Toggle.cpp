/*
 * Changes of the value go through SetIsOnWithoutNotify, which keeps the graphic in step; SetIsOn
 * adds the call to the listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == on_) return;
  // The value and graphic change first, so a listener that asks IsOn gets the new value.
  SetIsOnWithoutNotify(on);
  listeners_.Call([&] { return "A value listener of '" + OwnerPath() + "'"; }, on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  on_ = on;
  ShowGraphic();
}

void Toggle::SetGraphic(Ref<Graphic> graphic) {
  graphic_ = std::move(graphic);
  // A newly set graphic takes on the current state at once.
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.Get()) g->SetEnabled(on_);
}

uint64_t Toggle::AddListener(std::function<void(bool)> listener) {
  return listeners_.Add(std::move(listener));
}

void Toggle::RemoveListener(uint64_t id) { listeners_.Remove(id); }

bool Toggle::ActsOnTap() const {
  return IsActiveAndEnabled() && interactable_ && CanvasGroup::InteractableAt(Owner());
}

void Toggle::OnTap() {
  if (ActsOnTap()) SetIsOn(!on_);
}

}  // namespace engine

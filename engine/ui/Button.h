// Button is a UI behaviour that takes taps: when interactable (itself and every canvas group
// above it) and active and enabled, a tap calls first the handlers bound in its document, then
// its click listeners in the order they were added, each a callback boundary. Listeners may be
// added and removed at any time, also while a click runs. Main thread only; owned by its object.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/BoundCall.h"
#include "engine/Listeners.h"
#include "engine/TapHandler.h"

namespace engine {

class Button : public Behaviour, public TapHandler {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }

  // Gives an id for RemoveListener.
  uint64_t AddListener(std::function<void()> listener);
  void RemoveListener(uint64_t id);
  // The listeners added at run time (the bound handlers stay).
  void RemoveAllListeners();
  void SetBoundCalls(std::vector<BoundCall> calls) { bound_ = std::move(calls); }

  // Calls the bound handlers and the listeners now, interactable or not.
  void Click();

  bool CatchesTaps() const override { return IsActiveAndEnabled(); }
  bool ActsOnTap() const override;
  void OnTap() override;

 private:
  bool interactable_ = true;
  std::vector<BoundCall> bound_;
  Listeners<> listeners_;
};

}  // namespace engine

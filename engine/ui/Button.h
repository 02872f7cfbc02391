// Button is a UI behaviour that takes taps: when interactable (and active and enabled) a tap calls
// its click listeners in the order they were added, each a callback boundary. Listeners may be
// added and removed at any time, also while a click runs. Main thread only; owned by its object.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/TapHandler.h"

namespace engine {

class Button : public Behaviour, public TapHandler {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }

  // Gives an id for RemoveListener.
  uint64_t AddListener(std::function<void()> listener);
  void RemoveListener(uint64_t id);
  void RemoveAllListeners();

  // Calls the listeners now, interactable or not.
  void Click();

  bool CatchesTaps() const override { return IsActiveAndEnabled(); }
  bool ActsOnTap() const override { return IsActiveAndEnabled() && interactable_; }
  void OnTap() override;

 private:
  struct Listener {
    uint64_t id;
    std::function<void()> call;
  };
  bool interactable_ = true;
  uint64_t nextId_ = 1;
  std::vector<Listener> listeners_;
};

}  // namespace engine

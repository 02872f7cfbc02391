// Toggle is an on/off switch that takes taps: when interactable (itself and every canvas group
// above it), a tap flips it. Its graphic, when set, is enabled exactly while it is on. Setting
// the value it already has raises nothing; a change calls its listeners with the new value.
// Main thread only; owned by its SceneObject.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Listeners.h"
#include "engine/Ref.h"
#include "engine/TapHandler.h"

namespace engine {

class Graphic;

class Toggle : public Behaviour, public TapHandler {
 public:
  bool IsOn() const { return on_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  void SetGraphic(Ref<Graphic> graphic);

  uint64_t AddListener(std::function<void(bool)> listener);
  void RemoveListener(uint64_t id);

  bool CatchesTaps() const override { return IsActiveAndEnabled(); }
  bool ActsOnTap() const override;
  void OnTap() override;

 private:
  void ShowGraphic();

  bool on_ = false;
  bool interactable_ = true;
  Ref<Graphic> graphic_;
  Listeners<bool> listeners_;
};

}  // namespace engine

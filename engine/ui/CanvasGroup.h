// CanvasGroup acts on everything drawn on and below its object: their alpha is multiplied by the
// group's, buttons and toggles below a non-interactable group do not act on taps, and below a
// group that does not block raycasts nothing catches taps (they fall through to what lies under).
// A disabled group has no effect. Main thread only; owned by its SceneObject.
#pragma once

#include "engine/Behaviour.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Behaviour {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

  // Over `object` and its ancestors: the product of the groups' alpha, whether all are
  // interactable, whether all block raycasts.
  static float AlphaAt(const SceneObject& object);
  static bool InteractableAt(const SceneObject& object);
  static bool BlocksRaycastsAt(const SceneObject& object);

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

}  // namespace engine

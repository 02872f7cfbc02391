// Graphic is the base of what the UI draws (images and labels): a colour (multiplied with the
// alpha of the canvas groups above it), and whether it is a raycast target, that is, whether it
// catches taps where it is drawn. A disabled graphic is neither drawn nor hit.
// Main thread only; owned by its SceneObject.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Color.h"

namespace engine {

class Graphic : public Behaviour {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float alpha) { color_.a = alpha; }

  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  // The colour's alpha times the alpha of every enabled canvas group above (and on) the object.
  float EffectiveAlpha() const;

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace engine

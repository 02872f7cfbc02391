// GradientEffect draws a colour gradient over the image on its object: the gradient's start at
// the top and its end at the bottom (or from left to right), multiplied with the image's colour.
// Main thread only; owned by its SceneObject.
#pragma once

#include "engine/Behaviour.h"
#include "engine/ui/ColorGradient.h"

namespace engine {

class GradientEffect : public Behaviour {
 public:
  const ColorGradient& Gradient() const { return gradient_; }
  void SetGradient(ColorGradient gradient) { gradient_ = std::move(gradient); }
  // Two keys: `start` at time 0 and `end` at time 1.
  void SetKeys(Color start, Color end) { gradient_.SetKeys({{0, start}, {1, end}}); }
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }

 private:
  ColorGradient gradient_;
  bool horizontal_ = false;
};

}  // namespace engine

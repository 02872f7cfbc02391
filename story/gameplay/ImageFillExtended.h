// ImageFillExtended is an attribute bar with a positive and a negative side: a value in -1..1
// sets the fill of the positive image (value > 0) and of the negative image (value < 0), each
// mapped into minWidth..maxWidth, and their colours from two gradients when changeColor is set.
// It also offers the bar's numeric label and the anchor of its floating change amounts. Main
// thread only; the engine owns it, its images belong to the scene.
#pragma once

#include <boost/describe/class.hpp>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/ColorGradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace game {

class ImageFillExtended : public engine::Behaviour {
 public:
  float minWidth = 0.1f;
  float maxWidth = 1;
  bool changeColor = false;
  engine::ColorGradient colorGradient;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Label> title;
  engine::Ref<engine::SceneObject> transformChangeAmount;
  engine::Ref<engine::Image> imageNegative;
  engine::ColorGradient colorGradientNegative;

  float value() const { return _value; }
  void SetValue(float v);
  engine::Label* Title() const { return title.Get(); }
  engine::SceneObject* TransformChangeAmount() const { return transformChangeAmount.Get(); }

 private:
  float _value = 0;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(ImageFillExtended, (engine::Behaviour),
                       (minWidth, maxWidth, changeColor, colorGradient, image, title,
                        transformChangeAmount, imageNegative, colorGradientNegative),
                       (), ())
};

}  // namespace game

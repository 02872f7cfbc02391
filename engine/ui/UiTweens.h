// UiTweens makes the tweens of the UI types: fades of graphics (images, labels) and canvas
// groups, colours of graphics, image fills and rectangle sizes. Like those of Tweens
// (engine/tween/Tweens.h), each returns the Tween to chain its options onto; the target is the
// object passed in, so Tweens::Kill and Tweens::IsTweening find the tween by it, and its
// destruction kills the tween. Main thread only; the running engine's TweenRunner owns the tweens.
#pragma once

#include "engine/Color.h"
#include "engine/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

class UiTweens {
 public:
  static Tween Fade(Graphic& g, float alpha, double duration);
  static Tween Fade(CanvasGroup& g, float alpha, double duration);
  static Tween ToColor(Graphic& g, Color to, double duration);
  static Tween Fill(Image& image, float amount, double duration);
  static Tween Size(RectTransform& rect, Vec2 sizeDelta, double duration);
};

}  // namespace engine

// Ease names the curves a tween may follow from its start value (0) to its end value (1), and
// Easing evaluates them. Every curve gives exactly 0 at 0 and 1 at 1; the back and elastic
// curves overshoot in between. Ease::Default is the curve a tween takes when none is set
// (out-quad). Plain functions; any thread may call them.
#pragma once

namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InBack,
  OutBack,
  InBounce,
  OutBounce,
  InElastic,
  OutElastic,
  InOutSine,
  Default = OutQuad,
};

class Easing {
 public:
  // The eased progress at `t` (clamped to 0..1).
  static float Evaluate(Ease ease, float t);
};

}  // namespace engine

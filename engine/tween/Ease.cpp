/*
 * Maps linear progress to eased progress. Evaluate settles both ends itself and passes only what
 * lies between to Curve, whose formulas work in double.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kBack = 1.70158;
constexpr double kElastic = 2 * std::numbers::pi / 3;

double OutBounce(double t) {
  constexpr double n = 7.5625, d = 2.75;
  // The first arc reaches 1 at t = 1/2.75, since 7.5625 / 2.75² is 1. The later arcs are the same
  // parabola, shifted to dip to 0.75, 0.9375 and 0.984375.
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

double Curve(Ease ease, double t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack:
      return 1 + (kBack + 1) * std::pow(t - 1, 3) + kBack * std::pow(t - 1, 2);
    case Ease::InBounce:
      // Played backwards and upside down, the out curve becomes the in curve.
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InElastic:
      return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * kElastic);
    case Ease::OutElastic:
      return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * kElastic) + 1;
    case Ease::InOutSine:
      return -(std::cos(std::numbers::pi * t) - 1) / 2;
  }
  return t;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
  // The elastic formulas miss their ends slightly (InElastic gives about -0.0005 at 0), so the
  // ends are returned directly.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return static_cast<float>(Curve(ease, t));
}

}  // namespace engine

/*
 * Turns sorted colour keys into a colour at any time; Evaluate's front-to-back scan relies on the
 * order SetKeys sets up.
 */
#include "engine/ui/ColorGradient.h"

#include <algorithm>

namespace engine {

void ColorGradient::SetKeys(std::vector<ColorKey> keys) {
  // Stable, so keys sharing a time keep their given order and can form a hard step.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
  keys_ = std::move(keys);
}

Color ColorGradient::Evaluate(float time) const {
  if (keys_.empty()) return Color::White();
  if (time <= keys_.front().time) return keys_.front().color;
  for (size_t i = 1; i < keys_.size(); ++i) {
    const ColorKey &a = keys_[i - 1], &b = keys_[i];
    if (time <= b.time) {
      // At 0.35 between keys at 0.2 and 0.6 the blend is 0.375.
      float span = b.time - a.time;
      return Color::Lerp(a.color, b.color, span > 0 ? (time - a.time) / span : 1);
    }
  }
  return keys_.back().color;
}

}  // namespace engine

// ColorGradient is a colour that varies over 0..1: colour keys at times, blended linearly between
// neighbouring keys and held before the first and after the last. No keys gives white. Plain
// value; any thread.
#pragma once

#include <vector>

#include "engine/Color.h"

namespace engine {

struct ColorKey {
  float time = 0;
  Color color;
  friend bool operator==(const ColorKey&, const ColorKey&) = default;
};

class ColorGradient {
 public:
  ColorGradient() = default;
  explicit ColorGradient(std::vector<ColorKey> keys) { SetKeys(std::move(keys)); }

  const std::vector<ColorKey>& Keys() const { return keys_; }
  // Sorted by time.
  void SetKeys(std::vector<ColorKey> keys);
  Color Evaluate(float time) const;

 private:
  std::vector<ColorKey> keys_;
};

}  // namespace engine

// Color is an RGBA colour with float channels in 0..1, as the UI and the tweens use it; it reads
// and writes the "#RRGGBB" / "#RRGGBBAA" codes of documents. Plain value; any thread may use it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // From 0..255 channels.
  static constexpr Color Bytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // "#RRGGBB" or "#RRGGBBAA" (the "#" optional); none for anything else.
  static std::optional<Color> Parse(std::string_view code);
  // "#RRGGBBAA".
  std::string ToCode() const;
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  friend bool operator==(const Color&, const Color&) = default;
  friend Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
  // Channel by channel; `t` outside 0..1 extrapolates (overshooting eases).
  static Color Lerp(Color from, Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
  }
};

}  // namespace engine

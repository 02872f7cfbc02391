// Small value types for positions, scales and sizes: Vec2 and Vec3 with the usual arithmetic, and
// Rect, an axis-aligned rectangle. Plain values; any thread may use them.
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  static constexpr Vec3 One() { return {1, 1, 1}; }
  friend bool operator==(const Vec3&, const Vec3&) = default;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// `x`, `y` is the corner with the smallest coordinates.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
  float MaxX() const { return x + width; }
  float MaxY() const { return y + height; }
  Vec2 Center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= MaxX() && p.y >= y && p.y <= MaxY(); }
  // The overlap of two rectangles (empty, of size 0, when they do not meet).
  Rect Intersect(const Rect& o) const {
    float x0 = std::fmax(x, o.x), y0 = std::fmax(y, o.y);
    float x1 = std::fmin(MaxX(), o.MaxX()), y1 = std::fmin(MaxY(), o.MaxY());
    return {x0, y0, std::fmax(0.0f, x1 - x0), std::fmax(0.0f, y1 - y0)};
  }
};

}  // namespace engine

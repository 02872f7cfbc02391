/*
 * Turns control points into a table of sampled positions and, beside it, the running length up to
 * each sample. The constructor builds both tables once. At then looks up a distance rather than a
 * curve parameter, which gives even speed however the points are spaced.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

namespace engine {
namespace {

Vec3 Spline(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
          (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
         0.5f;
}

}  // namespace

CatmullRomPath::CatmullRomPath(std::vector<Vec3> points, int resolution) {
  resolution = std::max(1, resolution);
  if (points.empty()) points.push_back({});
  samples_.push_back(points.front());
  size_t n = points.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    Vec3 p1 = points[i], p2 = points[i + 1];
    // An end segment lacks an outer neighbour, so one is mirrored: with p1 at 0 and p2 at 10, p0
    // becomes -10.
    Vec3 p0 = i > 0 ? points[i - 1] : p1 * 2 - p2;
    Vec3 p3 = i + 2 < n ? points[i + 2] : p2 * 2 - p1;
    for (int k = 1; k <= resolution; ++k) {
      samples_.push_back(Spline(p0, p1, p2, p3, static_cast<float>(k) / resolution));
    }
  }
  lengths_.push_back(0);
  for (size_t i = 1; i < samples_.size(); ++i) {
    lengths_.push_back(lengths_.back() + (samples_[i] - samples_[i - 1]).Length());
  }
}

Vec3 CatmullRomPath::At(float t) const {
  if (samples_.size() == 1 || Length() <= 0) return t < 1 ? samples_.front() : samples_.back();
  float at = std::clamp(t, 0.0f, 1.0f) * Length();
  // The first length is 0 and `at` is not negative, so i is at least 1 and i - 1 stays in range.
  size_t i = std::upper_bound(lengths_.begin(), lengths_.end(), at) - lengths_.begin();
  if (i >= samples_.size()) return samples_.back();
  float span = lengths_[i] - lengths_[i - 1];
  float k = span > 0 ? (at - lengths_[i - 1]) / span : 0;
  return samples_[i - 1] + (samples_[i] - samples_[i - 1]) * k;
}

}  // namespace engine

// CatmullRomPath is a smooth curve through two or more points (a Catmull-Rom spline, with the
// ends extended by mirroring), cut into `resolution` straight pieces per segment and travelled
// at an even speed: At(0) is the first point, At(1) the last. Plain value; any thread.
#pragma once

#include <vector>

#include "engine/Vector.h"

namespace engine {

class CatmullRomPath {
 public:
  CatmullRomPath(std::vector<Vec3> points, int resolution = 10);

  // The point at `t` (0..1) of the way along the path's length.
  Vec3 At(float t) const;
  float Length() const { return lengths_.empty() ? 0 : lengths_.back(); }

 private:
  std::vector<Vec3> samples_;
  std::vector<float> lengths_;  // from the start to each sample
};

}  // namespace engine

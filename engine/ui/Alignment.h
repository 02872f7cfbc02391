// Alignment of a text in its rectangle or of a layout group's children in theirs: one of nine
// points, from the upper left to the lower right. The factors give the share of the free space
// that lies left of / below the aligned content. Plain values; any thread.
#pragma once

#include <boost/describe/enum.hpp>

namespace engine {

enum class Alignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
BOOST_DESCRIBE_ENUM(Alignment, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter,
                    MiddleRight, LowerLeft, LowerCenter, LowerRight)

// 0 for left, 0.5 for centre, 1 for right.
inline float HorizontalFactor(Alignment a) { return static_cast<int>(a) % 3 * 0.5f; }
// 1 for upper, 0.5 for middle, 0 for lower.
inline float VerticalFactor(Alignment a) { return 1 - static_cast<int>(a) / 3 * 0.5f; }

}  // namespace engine

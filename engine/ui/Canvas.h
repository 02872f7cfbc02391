// Canvas makes its object the root of a UI: a canvas without a parent covers the screen, its
// rectangle the screen size divided by the scale factor and its scale the scale factor, so world
// units below it are screen units (origin at the lower left, y up). Canvases draw in the order
// of their sort order, then of the tree; a nested canvas draws with its parent's.
// Main thread only; owned by its SceneObject.
#pragma once

#include "engine/Behaviour.h"

namespace engine {

class Canvas : public Behaviour {
 public:
  Canvas();

  float ScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor);
  int SortOrder() const { return sortOrder_; }
  void SetSortOrder(int order) { sortOrder_ = order; }

  // Fits a root canvas to the screen again (after the screen size changed).
  void Fit();

 private:
  float scaleFactor_ = 1;
  int sortOrder_ = 0;
};

}  // namespace engine

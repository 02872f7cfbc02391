// GridLayoutGroup sets each child of a UI object to the cell size and fills rows of cells from
// the upper left: a fixed number of columns, or as many as fit the width (see LayoutGroup).
// Main thread only; owned by its SceneObject.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
 public:
  Vec2 CellSize() const { return cellSize_; }
  void SetCellSize(Vec2 size) { cellSize_ = size; }
  Vec2 Spacing() const { return spacing_; }
  void SetSpacing(Vec2 spacing) { spacing_ = spacing; }
  // 0: as many columns as fit the width.
  int Columns() const { return columns_; }
  void SetColumns(int columns) { columns_ = columns; }
  void Arrange() override;

 private:
  Vec2 cellSize_{100, 100};
  Vec2 spacing_;
  int columns_ = 0;
};

}  // namespace engine

/*
 * Lays children out as a block of equal cells: it settles the column count, aligns the block in
 * the padded rectangle, then sizes and places each child.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::Arrange() {
  const auto& children = Children();
  if (children.empty()) return;
  // Each child's shape from the rectangle they share, not from the root each time.
  const Rect space = Space(), inner = Inner(space);
  int columns = columns_;
  if (columns <= 0) {
    float step = cellSize_.x + spacing_.x;
    // The last column needs no spacing after it, so one spacing is added to the width: 320 with
    // cells of 100 and spacing 10 gives 330 / 110 = 3.
    columns = step > 0 ? static_cast<int>(std::floor((inner.width + spacing_.x) / step)) : 1;
  }
  // Never more columns than children, so a short single row is aligned by its real width.
  columns = std::clamp(columns, 1, static_cast<int>(children.size()));
  // Rounds up: 7 children in 3 columns take 3 rows.
  int rows = (static_cast<int>(children.size()) + columns - 1) / columns;
  float width = columns * cellSize_.x + (columns - 1) * spacing_.x;
  float height = rows * cellSize_.y + (rows - 1) * spacing_.y;
  float left = inner.x + (inner.width - width) * HorizontalFactor(ChildAlignment());
  // Y grows upwards, so this is the block's upper edge and rows are subtracted from it.
  float top = inner.y + (inner.height - height) * VerticalFactor(ChildAlignment()) + height;
  for (size_t i = 0; i < children.size(); ++i) {
    int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    children[i]->SetSizeIn(space, cellSize_);
    Place(*children[i], children[i]->SizeIn(space),
          {left + col * (cellSize_.x + spacing_.x),
           top - (row + 1) * cellSize_.y - row * spacing_.y});
  }
}

}  // namespace engine

// LayoutGroup arranges the direct children of a UI object: every active child with a rect that
// is not marked to ignore layout, in sibling order, inside the object's rectangle less the
// padding, aligned as asked. The horizontal and vertical groups put the children in a row or a
// column at their own sizes with `spacing` between them; the grid sets each child to the cell
// size and fills rows from the upper left (a fixed number of columns, or as many as fit).
// A disabled group (or one on an inactive object) leaves its children alone. The UI's layout
// pass calls Arrange once a frame; game code may call it to see the layout at once.
// Main thread only; owned by its SceneObject.
#pragma once

#include <boost/describe/class.hpp>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Vector.h"
#include "engine/ui/Alignment.h"

namespace engine {

class RectTransform;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};
BOOST_DESCRIBE_STRUCT(Padding, (), (left, right, top, bottom))

class LayoutGroup : public Behaviour {
 public:
  const Padding& GetPadding() const { return padding_; }
  void SetPadding(Padding padding) { padding_ = padding; }
  Alignment ChildAlignment() const { return alignment_; }
  void SetChildAlignment(Alignment alignment) { alignment_ = alignment; }

  virtual void Arrange() = 0;

 protected:
  // The children that take part, and the rectangle they go in (local space, padding removed).
  std::vector<RectTransform*> Children() const;
  Rect Inner() const;
  // Puts `child`'s rectangle with its lower left corner at `corner` (local space).
  static void Place(RectTransform& child, Vec2 corner);

 private:
  Padding padding_;
  Alignment alignment_ = Alignment::UpperLeft;
};

// A row (horizontal) or a column (vertical, from the top down).
class LinearLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return spacing_; }
  void SetSpacing(float spacing) { spacing_ = spacing; }
  void Arrange() override;

 protected:
  explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
  float spacing_ = 0;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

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

#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> children;
  for (size_t i = 0; i < Owner().ChildCount(); ++i) {
    SceneObject& child = Owner().Child(i);
    if (!child.ActiveSelf()) continue;
    auto* element = child.GetComponent<LayoutElement>();
    if (element && element->IgnoreLayout()) continue;
    if (auto* rect = child.GetComponent<RectTransform>()) children.push_back(rect);
  }
  return children;
}

Rect LayoutGroup::Inner() const {
  Rect r = RectTransform::Of(Owner()).LocalRect();
  return {r.x + padding_.left, r.y + padding_.bottom, r.width - padding_.left - padding_.right,
          r.height - padding_.top - padding_.bottom};
}

void LayoutGroup::Place(RectTransform& child, Vec2 corner) {
  Vec2 size = child.Size(), pivot = child.Pivot();
  Transform& t = child.Owner().GetTransform();
  t.SetLocalPosition(
      {corner.x + pivot.x * size.x, corner.y + pivot.y * size.y, t.LocalPosition().z});
}

void LinearLayoutGroup::Arrange() {
  auto children = Children();
  if (children.empty()) return;
  Rect inner = Inner();
  float total = spacing_ * static_cast<float>(children.size() - 1);
  for (auto* c : children) total += vertical_ ? c->Size().y : c->Size().x;
  float h = HorizontalFactor(ChildAlignment()), v = VerticalFactor(ChildAlignment());
  if (vertical_) {
    float top = inner.y + (inner.height - total) * v + total;
    for (auto* c : children) {
      Vec2 size = c->Size();
      top -= size.y;
      Place(*c, {inner.x + (inner.width - size.x) * h, top});
      top -= spacing_;
    }
  } else {
    float left = inner.x + (inner.width - total) * h;
    for (auto* c : children) {
      Vec2 size = c->Size();
      Place(*c, {left, inner.y + (inner.height - size.y) * v});
      left += size.x + spacing_;
    }
  }
}

void GridLayoutGroup::Arrange() {
  auto children = Children();
  if (children.empty()) return;
  Rect inner = Inner();
  int columns = columns_;
  if (columns <= 0) {
    float step = cellSize_.x + spacing_.x;
    columns = step > 0 ? static_cast<int>(std::floor((inner.width + spacing_.x) / step)) : 1;
  }
  columns = std::clamp(columns, 1, static_cast<int>(children.size()));
  int rows = (static_cast<int>(children.size()) + columns - 1) / columns;
  float width = columns * cellSize_.x + (columns - 1) * spacing_.x;
  float height = rows * cellSize_.y + (rows - 1) * spacing_.y;
  float left = inner.x + (inner.width - width) * HorizontalFactor(ChildAlignment());
  float top = inner.y + (inner.height - height) * VerticalFactor(ChildAlignment()) + height;
  for (size_t i = 0; i < children.size(); ++i) {
    int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    children[i]->SetSize(cellSize_);
    Place(*children[i], {left + col * (cellSize_.x + spacing_.x),
                         top - (row + 1) * cellSize_.y - row * spacing_.y});
  }
}

}  // namespace engine

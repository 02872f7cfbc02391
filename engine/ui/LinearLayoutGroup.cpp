/*
 * Arranges children along one axis at their own sizes: it sums sizes and spacing, aligns that
 * total, then walks a cursor from child to child. Across the axis each child is aligned alone.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void LinearLayoutGroup::Arrange() {
  const auto& children = Children();
  if (children.empty()) return;
  // Each child's size from the rectangle they share, not from the root each time.
  const Rect space = Space(), inner = Inner(space);
  // The empty case has returned above; size() - 1 would wrap there.
  float total = spacing_ * static_cast<float>(children.size() - 1);
  for (auto* c : children) total += vertical_ ? c->SizeIn(space).y : c->SizeIn(space).x;
  float h = HorizontalFactor(ChildAlignment()), v = VerticalFactor(ChildAlignment());
  if (vertical_) {
    float top = inner.y + (inner.height - total) * v + total;
    for (auto* c : children) {
      const Vec2 size = c->SizeIn(space);
      // Place wants the lower corner, so the cursor drops by the height first.
      top -= size.y;
      Place(*c, size, {inner.x + (inner.width - size.x) * h, top});
      top -= spacing_;
    }
  } else {
    float left = inner.x + (inner.width - total) * h;
    for (auto* c : children) {
      const Vec2 size = c->SizeIn(space);
      Place(*c, size, {left, inner.y + (inner.height - size.y) * v});
      left += size.x + spacing_;
    }
  }
}

}  // namespace engine

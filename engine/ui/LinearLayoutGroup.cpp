#include "engine/ui/LinearLayoutGroup.h"

#include "engine/ui/RectTransform.h"

namespace engine {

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

}  // namespace engine

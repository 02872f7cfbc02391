// LinearLayoutGroup puts the children of a UI object in a row (HorizontalLayoutGroup, from the
// left) or a column (VerticalLayoutGroup, from the top) at their own sizes, with `spacing`
// between them (see LayoutGroup). Main thread only; owned by its SceneObject.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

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

}  // namespace engine

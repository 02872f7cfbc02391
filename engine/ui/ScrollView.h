// ScrollView scrolls its content rectangle up and down inside its own rectangle (the viewport),
// which clips what is drawn and what is hit below it. The content cannot leave a gap at the top
// or, when taller than the viewport, at the bottom. The window scrolls it with the mouse wheel
// and by dragging. Main thread only; owned by its SceneObject.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {

class RectTransform;

class ScrollView : public Behaviour {
 public:
  Ref<RectTransform> Content() const { return content_; }
  void SetContent(Ref<RectTransform> content) { content_ = std::move(content); }

  // Moves the content up by `delta` screen units (down when negative), within its bounds.
  void ScrollBy(float delta);
  // 1 with the content's top at the viewport's top, 0 with its bottom at the viewport's bottom.
  float VerticalPosition() const;
  void SetVerticalPosition(float position);

 private:
  // How far the content's top is above the viewport's top, and the most it may be.
  float Offset() const;
  float MaxOffset() const;

  Ref<RectTransform> content_;
};

}  // namespace engine

/*
 * Sizes a root canvas from the screen size and the scale factor, at construction and whenever
 * either is fitted again.
 */
#include "engine/ui/Canvas.h"

#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Canvas::Canvas() { Fit(); }

void Canvas::SetScaleFactor(float factor) {
  // Fit divides by the factor, so zero or less falls back to 1.
  scaleFactor_ = factor > 0 ? factor : 1;
  Fit();
}

void Canvas::Fit() {
  RectTransform& rect = RectTransform::Of(Owner());
  if (Owner().Parent()) return;
  Vec2 screen = UiSystem::Current().ScreenSize();
  rect.SetAnchors({0, 0});
  rect.SetPivot({0.5f, 0.5f});
  // A screen 1920 wide at factor 2 gives a rectangle 960 wide, which the scale below brings back
  // to 1920.
  rect.SetSizeDelta(screen * (1 / scaleFactor_));
  Transform& t = Owner().GetTransform();
  t.SetLocalPosition({screen.x / 2, screen.y / 2, 0});
  t.SetLocalScale({scaleFactor_, scaleFactor_, 1});
}

}  // namespace engine

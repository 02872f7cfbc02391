// Helpers for UI tests: objects with a rectangle under a screen canvas, built in code. Call them
// on the engine's main thread (the test thread) while an engine is current; the objects belong to
// the engine's scene like any other.
#pragma once

#include <string>

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace testsupport {

// A root canvas over the whole 540 x 960 screen.
inline engine::SceneObject& MakeCanvas(const std::string& name = "UI") {
  auto& root = engine::SceneObject::Create(name);
  root.AddComponent<engine::Canvas>();
  return root;
}

// A child of `parent` whose rectangle has `size` and lies at `position` from the parent's centre.
inline engine::SceneObject& MakeRect(engine::SceneObject& parent, const std::string& name,
                                     engine::Vec2 position, engine::Vec2 size) {
  auto& o = engine::SceneObject::Create(name, &parent);
  auto& rect = engine::RectTransform::Of(o);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return o;
}

}  // namespace testsupport

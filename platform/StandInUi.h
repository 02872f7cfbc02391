// StandInUi builds the screens that the stand-in SDKs draw over the game in code: a root canvas
// above the game's own, stretched and placed panels, labels and buttons with a caption. Static
// functions; main thread only; the engine owns what they build.
#pragma once

#include <functional>
#include <string>

#include "engine/Color.h"
#include "engine/SceneObject.h"
#include "engine/Vector.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace platform {

class StandInUi {
 public:
  // A root object with a canvas drawn after every canvas of a lower `sortOrder`.
  static engine::SceneObject& Root(const char* name, int sortOrder);
  // A child that covers its parent.
  static engine::SceneObject& Stretched(const char* name, engine::SceneObject& parent);
  // A child of `size` whose centre is `position` from its parent's centre.
  static engine::SceneObject& Placed(const char* name, engine::SceneObject& parent,
                                     engine::Vec2 position, engine::Vec2 size);
  static void Fill(engine::SceneObject& object, engine::Color color);
  // A wrapped, centred label that lets taps through.
  static engine::Label& Text(engine::SceneObject& object, const std::string& text, float size,
                             bool bold = false);
  static engine::Button& CaptionButton(engine::SceneObject& parent, const char* name,
                                       const std::string& caption, engine::Vec2 position,
                                       engine::Vec2 size, engine::Color color,
                                       std::function<void()> onClick);
};

}  // namespace platform

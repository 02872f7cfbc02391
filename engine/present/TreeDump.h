// TreeDump writes the visible scene tree as text, one line per active object: two spaces per
// depth, the object's name, " #button" when it has an interactable button, then the text it shows
// (see Label::ShownText) in double quotes (with \", \\ and \n escaped) when it has an enabled one.
// The headless driver's dump prints it; tests compare it. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Engine;
class SceneObject;

class TreeDump {
 public:
  static std::string Of(const Engine& engine);
  static std::string Of(const SceneObject& object, int depth = 0);
  static std::string Quote(std::string_view text);
};

}  // namespace engine

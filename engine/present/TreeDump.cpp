/*
 * Builds the text depth first, each object's line followed by the finished blocks of its children.
 * Quote also serves the headless driver's messages.
 */
#include "engine/present/TreeDump.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace engine {

std::string TreeDump::Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // These are the escapes the headless driver's arguments understand, so a quoted text from a
    // dump can be used in a command.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

std::string TreeDump::Of(const SceneObject& object, int depth) {
  // Returning here leaves out the whole subtree, not just this line.
  if (!object.ActiveInHierarchy()) return "";
  std::string line(static_cast<size_t>(depth) * 2, ' ');
  line += object.Name();
  auto* button = object.GetComponent<Button>();
  if (button && button->ActsOnTap()) line += " #button";
  auto* label = object.GetComponent<Label>();
  if (label && label->Enabled()) {
    line += ' ';
    line += Quote(label->ShownText());
  }
  line += "\n";
  for (size_t i = 0; i < object.ChildCount(); ++i) line += Of(object.Child(i), depth + 1);
  return line;
}

std::string TreeDump::Of(const Engine& engine) {
  std::string text;
  for (auto& root : engine.Roots()) text += Of(*root);
  return text;
}

}  // namespace engine

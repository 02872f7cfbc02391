// Template<T> refers to a UI template by resource path ("Popups/IntroPopups/PopupGameStartVezi"
// is assets/Templates/Popups/IntroPopups/PopupGameStartVezi.json, or the document the alias
// table names for it). Instantiate builds a fresh copy of the template's one root object under
// a parent and gives its T (the root object itself for T = SceneObject). A failure raises
// DocumentError and leaves nothing behind. Plain value; Instantiate and ReadAhead on the
// main thread.
#pragma once

#include <string>
#include <type_traits>

#include "engine/SceneObject.h"
#include "engine/document/DocumentError.h"

namespace engine {

namespace detail {
// Builds the template; its creation steps have run when this returns (outside a BuildScope).
SceneObject& InstantiateTemplate(const std::string& path, SceneObject* parent,
                                 bool keepWorldPosition);
// Removes a copy that turned out wrong: hidden at once, destroyed at the end of the frame.
void Discard(SceneObject& object);
// Starts reading and preparing the template on the workers (Documents::ReadAhead).
void ReadTemplateAhead(const std::string& path);
// Building the template now waits for no worker and reads no file (Documents::IsReady).
bool TemplateReady(const std::string& path);
}  // namespace detail

template <class T>
class Template {
 public:
  Template() = default;
  explicit Template(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }
  bool IsNone() const { return path_.empty(); }
  // Has the template read and prepared on the workers for a first Instantiate to come, which
  // then takes that result, faults included; nothing for none.
  void ReadAhead() const {
    if (!path_.empty()) detail::ReadTemplateAhead(path_);
  }

  // With `keepWorldPosition` the root keeps the position the template gives it as seen from
  // the world; otherwise that position is taken in the parent's space.
  T& Instantiate(SceneObject* parent, bool keepWorldPosition = false) const {
    if (path_.empty()) throw DocumentError("A template that is none cannot be instantiated.");
    SceneObject& root = detail::InstantiateTemplate(path_, parent, keepWorldPosition);
    if constexpr (std::is_same_v<T, SceneObject>) {
      return root;
    } else {
      if (T* component = root.GetComponent<T>()) return *component;
      detail::Discard(root);
      throw DocumentError("Templates/" + path_ + ": the root object '" + root.Name() +
                          "' has no component of the asked type.");
    }
  }

 private:
  std::string path_;
};

}  // namespace engine

/*
 * Maintains the scene tree: creating, moving, ordering and finding objects. An object sits in
 * exactly one owning list, its parent's children or the engine's roots, and parent_ tells which.
 * Changes to the active flag or the parent end in the engine's RefreshActive, which brings the
 * effective state up to date.
 */
#include "engine/SceneObject.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

SceneObject::SceneObject(std::string name, SceneObject* parent)
    : name_(std::move(name)),
      activeInHierarchy_(parent ? parent->activeInHierarchy_ : true),
      parent_(parent) {}

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
  // The constructor is private, so make_unique cannot be used.
  std::unique_ptr<SceneObject> object(new SceneObject(std::move(name), parent));
  SceneObject& result = *object;
  if (parent) {
    parent->children_.push_back(std::move(object));
  } else {
    Engine::Current().AdoptRoot(std::move(object));
  }
  return result;
}

std::string SceneObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Engine::Current().RefreshActive(*this);
}

SceneObject& SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

bool SceneObject::IsBelow(const SceneObject& ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_) {
    if (o == &ancestor) return true;
  }
  return false;
}

// The answer follows parent_, so SetParent asks once before changing it and once after.
std::vector<std::unique_ptr<SceneObject>>& SceneObject::Siblings() const {
  return parent_ ? parent_->children_ : Engine::Current().roots_;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
  // Such a move would close a loop in the parent chain, and Path and Root would never end.
  if (parent == this || (parent && parent->IsBelow(*this))) {
    Log::Error("Cannot move '" + Path() + "' below itself.");
    return;
  }
  Vec3 world = transform_.Position();
  auto& from = Siblings();
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
  std::unique_ptr<SceneObject> self = std::move(*it);
  from.erase(it);
  parent_ = parent;
  Siblings().push_back(std::move(self));
  if (keepWorldPosition) transform_.SetPosition(world);
  Engine::Current().RefreshActive(*this);
}

size_t SceneObject::SiblingIndex() const {
  auto& list = Siblings();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return i;
  }
  return 0;
}

void SceneObject::SetSiblingIndex(size_t index) {
  auto& list = Siblings();
  size_t from = SiblingIndex();
  // The list holds at least this object, so size() - 1 cannot wrap; SIZE_MAX from SetAsLastSibling
  // becomes the last position.
  index = std::min(index, list.size() - 1);
  if (index == from) return;
  auto self = std::move(list[from]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
  // The index counts in the shortened list: moving A to 2 in A, B, C leaves B, C and then gives B,
  // C, A.
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

// A null result is stored too, so a type the object lacks is searched for once until its
// components change.
void SceneObject::Remember(const std::type_info& type, void* found) const {
  if (lookupCount_ < kInlineLookups) {
    lookups_[lookupCount_++] = Lookup{&type, found};
  } else {
    moreLookups_.push_back(Lookup{&type, found});
  }
}

// "Panel/Button" takes "Panel" first, then "Button" below it. The first child of a matching name
// is followed with no return to a later namesake, and an empty path gives this object.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const SceneObject* next = nullptr;
    for (auto& child : at->children_) {
      if (child->name_ == name) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<SceneObject*>(at);
}

void SceneObject::MarkSurvivesSceneChange() { Root().survives_ = true; }

bool SceneObject::SurvivesSceneChange() const {
  const SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->survives_;
}

}  // namespace engine

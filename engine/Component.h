// Component is the base of everything attached to a scene object. It belongs to exactly one object
// for its whole life; its constructor may already use Owner(). Main thread only. The owning
// SceneObject holds the component; destroy it through engine::Destroy, never with delete.
#pragma once

#include <string>

#include "engine/Object.h"

namespace engine {

class Behaviour;
class SceneObject;

class Component : public Object {
 public:
  SceneObject& Owner() const { return *owner_; }
  // The owner's path, for messages.
  std::string OwnerPath() const;
  // The registered type name, or the C++ type name when the type is not registered.
  std::string TypeName() const;
  // This component as a behaviour, or none: the engine asks this of every component it visits,
  // so it is kept here rather than found by a cast.
  Behaviour* AsBehaviour() const { return behaviour_; }

 protected:
  Component();

 private:
  friend class SceneObject;
  friend class Behaviour;
  SceneObject* owner_;
  Behaviour* behaviour_ = nullptr;
};

}  // namespace engine

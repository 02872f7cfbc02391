// BoundCall is a handler bound in a document: a registered operation of a component (a button's
// click handler such as PopupResult.Close), called by name. Main thread only; it keeps only a
// weak reference to the component, and a call to a destroyed one does nothing.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {

struct BoundCall {
  Ref<Component> target;
  std::string operation;  // "Type.Operation", for messages
  std::function<void(Component&)> call;

  void operator()() const {
    if (Component* c = target.Get()) call(*c);
  }
};

}  // namespace engine

// ComponentRegistry maps component type names to what the engine needs to handle a type by name:
// a factory that adds it to an object, a finder that picks it (or a subtype) on an object, the
// operations that may be called by name (delayed calls, and handlers bound in documents) and the
// binders of the fields a scene or template document may set. Its entries are type-erased; they
// are filled through engine/document/ComponentRegistration.h, which reads the fields' values.
// Types register once at start-up, before any engine runs; afterwards the registry is read on the
// main thread. Process-wide; it owns its entries.
#pragma once

#include <boost/json/fwd.hpp>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/SceneObject.h"
#include "engine/TextHash.h"

namespace engine {

class BindContext;  // engine/document/FieldCodec.h

class ComponentRegistry {
 public:
  using Operation = std::function<void(Component&)>;
  // An operation that takes a whole number, given by a handler's "argument" in a document.
  using IntOperation = std::function<void(Component&, int)>;
  // Sets a field of the component from its value in a document.
  using FieldBinder =
      std::function<void(Component&, const boost::json::value&, const BindContext&)>;
  struct Field {
    FieldBinder bind;
    // Only for a value that reads the same in every copy of a document (it names no object,
    // resource or other part of the engine): `read` reads it once, on any thread, where the
    // document is prepared (raising FieldError), and `set` gives a copy what it read.
    std::function<std::shared_ptr<const void>(const boost::json::value&)> read;
    std::function<void(Component&, const void*)> set;
  };
  struct Type {
    std::string name;
    std::function<Component&(SceneObject&)> add;  // none for an abstract base
    std::function<Component*(SceneObject&)> find;
    std::map<std::string, Operation, std::less<>> operations;
    std::map<std::string, IntOperation, std::less<>> intOperations;
    TextMap<Field> fields;  // looked up for every field a document sets
  };

  // The entry of T under `name`, with its factory and finder; when the name was registered
  // before, its operations and fields stay.
  template <class T>
  Type& Add(std::string name);

  const Type* Find(std::string_view name) const;
  const Type* Find(const std::type_info& type) const;

  static ComponentRegistry& Global();

 private:
  // Looked up by text for every component a document builds: hashed, and by a view.
  TextMap<Type> byName_;
  std::map<std::type_index, std::string> names_;
};

template <class T>
ComponentRegistry::Type& ComponentRegistry::Add(std::string name) {
  Type& type = byName_[name];
  type.name = name;
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    type.add = [](SceneObject& o) -> Component& { return o.template AddComponent<T>(); };
  }
  type.find = [](SceneObject& o) -> Component* { return o.template GetComponent<T>(); };
  names_.insert_or_assign(std::type_index(typeid(T)), name);
  return type;
}

}  // namespace engine

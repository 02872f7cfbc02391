// ComponentRegistry maps component type names to what the engine needs to handle a type by name:
// a factory that adds it to an object and the operations that may be called by name (delayed
// calls, and handlers bound in documents). Types register once at start-up, before any engine
// runs; afterwards the registry is read on the main thread. Process-wide; it owns its entries.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "engine/SceneObject.h"

namespace engine {

class ComponentRegistry {
 public:
  using Operation = std::function<void(Component&)>;
  struct Type {
    std::string name;
    std::function<Component&(SceneObject&)> add;
    std::map<std::string, Operation, std::less<>> operations;
  };

  template <class T>
  class Registration {
   public:
    explicit Registration(Type& type) : type_(type) {}
    Registration& Operation(std::string name, void (T::*op)()) {
      type_.operations[std::move(name)] = [op](Component& c) { (static_cast<T&>(c).*op)(); };
      return *this;
    }

   private:
    Type& type_;
  };

  template <class T>
  Registration<T> Register(std::string name);

  const Type* Find(std::string_view name) const;
  const Type* Find(const std::type_info& type) const;

  static ComponentRegistry& Global();

 private:
  std::map<std::string, Type, std::less<>> byName_;
  std::map<std::type_index, std::string> names_;
};

template <class T>
ComponentRegistry::Registration<T> ComponentRegistry::Register(std::string name) {
  Type& type = byName_[name];
  type.name = name;
  type.add = [](SceneObject& o) -> Component& { return o.template AddComponent<T>(); };
  names_.insert_or_assign(std::type_index(typeid(T)), name);
  return Registration<T>(type);
}

}  // namespace engine

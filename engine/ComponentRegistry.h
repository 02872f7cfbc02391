// ComponentRegistry maps component type names to what the engine needs to handle a type by name:
// a factory that adds it to an object, a finder that picks it (or a subtype) on an object, the
// operations that may be called by name (delayed calls, and handlers bound in documents) and the
// fields a scene or template document may set (see FieldCodec for the value types). Types
// register once at start-up, before any engine runs; afterwards the registry is read on the main
// thread. Process-wide; it owns its entries.
//
//   ComponentRegistry::Global().Register<PopupResult>("PopupResult")
//       .Field("textField", &PopupResult::textField)        // a member
//       .Field("fillAmount", &Image::SetFillAmount)         // or a setter
//       .Operation("Close", &PopupResult::Close)
//       .Operation("AddGems", &Shop::AddGems);               // void AddGems(int)
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/SceneObject.h"
#include "engine/document/FieldCodec.h"

namespace engine {

class ComponentRegistry {
 public:
  using Operation = std::function<void(Component&)>;
  // An operation that takes a whole number, given by a handler's "argument" in a document.
  using IntOperation = std::function<void(Component&, int)>;
  using FieldBinder =
      std::function<void(Component&, const boost::json::value&, const BindContext&)>;
  struct Type {
    std::string name;
    std::function<Component&(SceneObject&)> add;  // none for an abstract base
    std::function<Component*(SceneObject&)> find;
    std::map<std::string, Operation, std::less<>> operations;
    std::map<std::string, IntOperation, std::less<>> intOperations;
    std::map<std::string, FieldBinder, std::less<>> fields;
  };

  template <class T>
  class Registration {
   public:
    explicit Registration(Type& type, ComponentRegistry& registry)
        : type_(type), registry_(registry) {}

    Registration& Operation(std::string name, void (T::*op)()) {
      type_.operations[std::move(name)] = [op](Component& c) { (static_cast<T&>(c).*op)(); };
      return *this;
    }
    Registration& Operation(std::string name, void (T::*op)(int)) {
      type_.intOperations[std::move(name)] = [op](Component& c, int value) {
        (static_cast<T&>(c).*op)(value);
      };
      return *this;
    }
    // A field stored in a member of T (or of a base of T).
    template <class C, class V>
    requires(std::is_base_of_v<C, T> &&
             !std::is_function_v<V>) Registration& Field(std::string name, V C::*member) {
      type_.fields[std::move(name)] = [member](Component& c, const boost::json::value& v,
                                               const BindContext& ctx) {
        FieldCodec<V>::Read(v, static_cast<T&>(c).*member, ctx);
      };
      return *this;
    }
    // A field handed to a setter of T (or of a base of T).
    template <class C, class V>
    requires std::is_base_of_v<C, T> Registration& Field(std::string name, void (C::*setter)(V)) {
      type_.fields[std::move(name)] = [setter](Component& c, const boost::json::value& v,
                                               const BindContext& ctx) {
        std::remove_cvref_t<V> value{};
        FieldCodec<std::remove_cvref_t<V>>::Read(v, value, ctx);
        (static_cast<T&>(c).*setter)(std::move(value));
      };
      return *this;
    }
    // Takes the fields and operations of the registered base type `base` (a base class of T).
    Registration& Inherit(std::string_view base) {
      const Type* from = registry_.Find(base);
      if (!from) throw std::logic_error("register " + std::string(base) + " before " + type_.name);
      type_.fields.insert(from->fields.begin(), from->fields.end());
      type_.operations.insert(from->operations.begin(), from->operations.end());
      type_.intOperations.insert(from->intOperations.begin(), from->intOperations.end());
      return *this;
    }

   private:
    Type& type_;
    ComponentRegistry& registry_;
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
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    type.add = [](SceneObject& o) -> Component& { return o.template AddComponent<T>(); };
  }
  type.find = [](SceneObject& o) -> Component* { return o.template GetComponent<T>(); };
  names_.insert_or_assign(std::type_index(typeid(T)), name);
  return Registration<T>(type, *this);
}

}  // namespace engine

// ComponentRegistration<T> registers a component type T by name in a ComponentRegistry with what
// scene and template documents may use of it: the operations a handler or a delayed call names,
// and the fields, read with FieldCodec. The fields are the members T itself describes with
// BOOST_DESCRIBE_CLASS, each under its own name, plus those bound one by one (a setter, or a
// member under another name) and those of a registered base taken with Inherit; a document that
// sets any other name fails. Types register once at start-up, before any engine runs (main
// thread); the registry owns what is registered.
//
//   class PopupResult : public CloseablePopup {
//    public:
//     engine::Ref<engine::Label> textField;  // set by documents
//     int shownValue = 0;                    // not
//     void SetValue(int value);
//     void Close() override;
//     void AddGems(int amount);
//     BOOST_DESCRIBE_CLASS(PopupResult, (CloseablePopup), (textField), (), ())
//   };
//
//   engine::RegisterComponent<PopupResult>(registry, "PopupResult")
//       .Inherit("CloseablePopup")               // the base's fields and operations
//       .DescribedFields()                       // "textField"
//       .Field("value", &PopupResult::SetValue)  // a setter (of T or of a base of T)
//       .Operation("Close", &PopupResult::Close)
//       .Operation("AddGems", &PopupResult::AddGems);  // given the handler's "argument"
#pragma once

#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/json/value.hpp>
#include <boost/mp11/algorithm.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/Blocks.h"
#include "engine/ComponentRegistry.h"
#include "engine/document/FieldCodec.h"

namespace engine {

template <class T>
class ComponentRegistration {
 public:
  using Type = ComponentRegistry::Type;

  ComponentRegistration(Type& type, ComponentRegistry& registry)
      : type_(type), registry_(registry) {}

  ComponentRegistration& Operation(std::string name, void (T::*op)()) {
    type_.operations[std::move(name)] = [op](Component& c) { (static_cast<T&>(c).*op)(); };
    return *this;
  }
  ComponentRegistration& Operation(std::string name, void (T::*op)(int)) {
    type_.intOperations[std::move(name)] = [op](Component& c, int value) {
      (static_cast<T&>(c).*op)(value);
    };
    return *this;
  }
  // A field stored in a member of T (or of a base of T).
  template <class C, class V>
  requires(std::is_base_of_v<C, T> &&
           !std::is_function_v<V>) ComponentRegistration& Field(std::string name, V C::*member) {
    ComponentRegistry::Field field;
    field.bind = [member](Component& c, const boost::json::value& v, const BindContext& ctx) {
      FieldCodec<V>::Read(v, static_cast<T&>(c).*member, ctx);
    };
    if constexpr (kPlainField<V>) {
      field.read = &ReadPlain<V>;
      field.set = [member](Component& c, const void* value) {
        static_cast<T&>(c).*member = *static_cast<const V*>(value);
      };
    }
    type_.fields[std::move(name)] = std::move(field);
    return *this;
  }
  // A field handed to a setter of T (or of a base of T).
  template <class C, class V>
  requires std::is_base_of_v<C, T> ComponentRegistration& Field(std::string name,
                                                                void (C::*setter)(V)) {
    using W = std::remove_cvref_t<V>;
    ComponentRegistry::Field field;
    field.bind = [setter](Component& c, const boost::json::value& v, const BindContext& ctx) {
      W value{};
      FieldCodec<W>::Read(v, value, ctx);
      (static_cast<T&>(c).*setter)(std::move(value));
    };
    if constexpr (kPlainField<W>) {
      field.read = &ReadPlain<W>;
      field.set = [setter](Component& c, const void* value) {
        (static_cast<T&>(c).*setter)(*static_cast<const W*>(value));
      };
    }
    type_.fields[std::move(name)] = std::move(field);
    return *this;
  }
  // Every member T itself describes (of any access; not those of its bases), a field under the
  // member's name.
  ComponentRegistration& DescribedFields() {
    static_assert(boost::describe::has_describe_members<T>::value,
                  "describe the document fields of T with BOOST_DESCRIBE_CLASS");
    using Members = boost::describe::describe_members<T, boost::describe::mod_any_access>;
    boost::mp11::mp_for_each<Members>(
        [this](auto member) { this->Field(member.name, member.pointer); });
    return *this;
  }
  // Takes the fields and operations of the registered base type `base` (a base class of T).
  ComponentRegistration& Inherit(std::string_view base) {
    const Type* from = registry_.Find(base);
    if (!from) throw std::logic_error("register " + std::string(base) + " before " + type_.name);
    type_.fields.insert(from->fields.begin(), from->fields.end());
    type_.operations.insert(from->operations.begin(), from->operations.end());
    type_.intOperations.insert(from->intOperations.begin(), from->intOperations.end());
    return *this;
  }

 private:
  template <class V>
  static std::shared_ptr<const void> ReadPlain(const boost::json::value& v) {
    auto value = std::allocate_shared<V>(detail::BlockAllocator<V>());
    FieldCodec<V>::Read(v, *value, BindContext({}));
    return value;
  }

  Type& type_;
  ComponentRegistry& registry_;
};

// Registers T under `name` (again: replaces its factory and finder, keeps what it had).
template <class T>
ComponentRegistration<T> RegisterComponent(ComponentRegistry& registry, std::string name) {
  return ComponentRegistration<T>(registry.Add<T>(std::move(name)), registry);
}

}  // namespace engine

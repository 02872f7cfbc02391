// The shared behaviour of every backend model, written once over the model's description: the
// debugging text (`ToString`, members in schema order), the indented JSON (`ToJson`, under the
// process-wide serializer defaults), `Validate` (no rules) and the constructor's test of the
// required members that can be absent. A model derives from ModelBase<itself>, is described with
// BOOST_DESCRIBE_STRUCT in declaration order, and declares `kJson` (its JSON names and rules) and
// `kSchemaOrder` (its property names in schema order). One thread at a time per model object.
#pragma once

#include <array>
#include <boost/describe/enum_to_string.hpp>
#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/mp11/algorithm.hpp>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "backend/runtime/DateTimeOffset.h"
#include "backend/runtime/Errors.h"
#include "backend/runtime/Guid.h"
#include "backend/services/common/IValidatableObject.h"
#include "json/Serializer.h"

namespace backend::services {

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class M>
std::string MemberText(const M& value) {
  if constexpr (IsOptional<M>::value) {
    return value ? MemberText(*value) : std::string();
  } else if constexpr (std::is_same_v<M, std::string>) {
    return value;
  } else if constexpr (std::is_same_v<M, runtime::Guid>) {
    return value.ToString();
  } else if constexpr (std::is_same_v<M, runtime::DateTimeOffset>) {
    return value.ToString("yyyy-MM-dd HH:mm:ss zzz");
  } else if constexpr (std::is_same_v<M, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_integral_v<M>) {
    return std::to_string(value);
  } else if constexpr (std::is_enum_v<M>) {
    const char* name = boost::describe::enum_to_string(value, nullptr);
    return name ? name : std::to_string(static_cast<std::underlying_type_t<M>>(value));
  } else if constexpr (requires { value.ToString(); }) {
    return value.ToString();
  } else if constexpr (requires { typename M::mapped_type; }) {
    return "Map";
  } else {
    return "List";
  }
}

template <class T>
using PublicMembers = boost::describe::describe_members<T, boost::describe::mod_public>;

// The rule `T::kJson` gives for the described member `member`.
template <class T>
constexpr const json::MemberRule* RuleOf(std::string_view member) {
  for (const json::MemberRule& rule : T::kJson.members) {
    if (rule.member == member) return &rule;
  }
  return nullptr;
}

template <class T>
consteval bool SchemaOrderFits() {
  std::size_t found = 0;
  for (std::string_view name : T::kSchemaOrder) {
    boost::mp11::mp_for_each<PublicMembers<T>>([&](auto d) {
      if (name == d.name) ++found;
    });
  }
  return found == T::kSchemaOrder.size() && found == boost::mp11::mp_size<PublicMembers<T>>::value;
}

}  // namespace detail

template <class Derived>
class ModelBase : public IValidatableObject {
 public:
  // "class <Model> {", one line "  <Property>: <text>" per member in schema order, then "}".
  virtual std::string ToString() const {
    static_assert(detail::SchemaOrderFits<Derived>(),
                  "kSchemaOrder must name every described member once");
    const Derived& self = static_cast<const Derived&>(*this);
    std::string text = "class " + std::string(Derived::kJson.model) + " {\n";
    for (std::string_view name : Derived::kSchemaOrder) {
      boost::mp11::mp_for_each<detail::PublicMembers<Derived>>([&](auto d) {
        if (name != d.name) return;
        text += "  ";
        text += d.name;
        text += ": ";
        text += detail::MemberText(self.*d.pointer);
        text += '\n';
      });
    }
    return text + "}\n";
  }

  std::vector<ValidationResult> Validate(const ValidationContext&) const override { return {}; }

  virtual std::string ToJson() const {
    return json::Serializer::Write(static_cast<const Derived&>(*this),
                                   {.formatting = json::Formatting::kIndented});
  }

 protected:
  ModelBase() = default;
  ModelBase(const ModelBase&) = default;
  ModelBase& operator=(const ModelBase&) = default;
  ~ModelBase() override = default;

  // The constructor's test: the first required member that holds none (a text, model, map or
  // list; value-typed members never do), in declaration order, which among these members is the
  // schema order, raises the argument-null error with the model's message.
  void RequireMembers() const {
    const Derived& self = static_cast<const Derived&>(*this);
    boost::mp11::mp_for_each<detail::PublicMembers<Derived>>([&](auto d) {
      using D = decltype(d);
      constexpr const json::MemberRule* rule = detail::RuleOf<Derived>(D::name);
      if constexpr (rule != nullptr && rule->required) {
        if (json::Serializer::IsNone(self.*d.pointer)) {
          const std::string name(rule->name);
          throw runtime::ArgumentNullError(
              name, json::RequiredMemberError(name, Derived::kJson.model).what());
        }
      }
    });
  }
};

}  // namespace backend::services

// How a record tells the binding what it is. Every record is described once with Boost.Describe
// (BOOST_DESCRIBE_STRUCT, or BOOST_DESCRIBE_CLASS for non-public members): the described members,
// in declaration order and base members first, are the JSON members. A record may add, as a
// public static member `kJson`, rules for some of its members: an explicit JSON name (kept under
// every naming policy), required (must be present and not null when read) and left out when it
// holds its zero value. A record that defines `void AfterJsonRead()` has it called after every
// read that created it (not after Populate), as a binding constructor would finish its work.
//
//   struct Profile { std::optional<std::string> DisplayName; };
//   BOOST_DESCRIBE_STRUCT(Profile, (), (DisplayName))
//
//   struct User {
//     RegionEnum Region{};
//     std::optional<PlatformEnum> Platform;
//     std::optional<std::string> Username;
//     static constexpr json::Rules kJson{"User", json::Required("Region", "region"),
//                                        json::Optional("Platform", "platform"),
//                                        json::Required("Username", "username")};
//   };
//   BOOST_DESCRIBE_STRUCT(User, (), (Region, Platform, Username))
//
// Rules are compile-time constants; a rule that names no described member fails to compile.
#pragma once

#include <array>
#include <boost/describe/class.hpp>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace json {

namespace detail {
struct Fresh;
}

// The pass of the constructor that a record keeps for the reader alone, when the record must
// not be made empty by anyone else (a model whose other constructors check its required
// members): `explicit Model(json::ReaderKey) {}`. Only the reader can make one.
class ReaderKey {
  ReaderKey() = default;
  friend struct detail::Fresh;
};

namespace detail {
// How the reader makes a fresh value: through the reader's constructor when the type has one.
struct Fresh {
  template <class T>
  static T Make() {
    if constexpr (std::is_constructible_v<T, ReaderKey>) {
      return T(ReaderKey());
    } else {
      return T{};
    }
  }
  template <class T>
  static T& Emplace(std::optional<T>& slot) {
    if constexpr (std::is_constructible_v<T, ReaderKey>) {
      return slot.emplace(ReaderKey());
    } else {
      return slot.emplace();
    }
  }
  template <class T>
  static T* New() {
    if constexpr (std::is_constructible_v<T, ReaderKey>) {
      return new T(ReaderKey());
    } else {
      return new T();
    }
  }
};
}  // namespace detail

struct MemberRule {
  std::string_view member;  // the member's declared name
  std::string_view name;    // explicit JSON name; empty: named by the naming policy
  bool required = false;
  bool omitDefault = false;
};

// A member with an explicit JSON name.
constexpr MemberRule Named(std::string_view member, std::string_view name) {
  return {member, name, false, false};
}

// A model member that must be present when read and is always written (nulls still follow
// NullHandling). Absent or null: a text, record, map, list or token member raises
// RequiredMemberError with the model's message; a value-typed one raises json::Error.
constexpr MemberRule Required(std::string_view member, std::string_view name) {
  return {member, name, true, false};
}

// A model member that is left out of the JSON when it holds its zero value (none, 0, false,
// empty), whatever the null handling.
constexpr MemberRule Optional(std::string_view member, std::string_view name) {
  return {member, name, false, true};
}

template <std::size_t N>
struct Rules {
  // The model's name, for RequiredMemberError; needed when a rule is required.
  std::string_view model;
  std::array<MemberRule, N> members;

  constexpr explicit Rules(std::same_as<MemberRule> auto... rules) : members{rules...} {}
  constexpr Rules(std::string_view modelName, std::same_as<MemberRule> auto... rules)
      : model(modelName), members{rules...} {}
};

template <std::same_as<MemberRule>... R>
Rules(R...) -> Rules<sizeof...(R)>;
template <std::same_as<MemberRule>... R>
Rules(std::string_view, R...) -> Rules<sizeof...(R)>;

}  // namespace json

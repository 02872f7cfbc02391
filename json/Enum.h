// How an enumeration is read and written. Every enumeration is described with Boost.Describe
// (BOOST_DESCRIBE_ENUM, or BOOST_DESCRIBE_NESTED_ENUM inside a class). By default it is written as
// its number and read from a member name (exact, then regardless of letter case), a number, or a
// text of digits. An enumeration may choose otherwise through a function `JsonEnum` found by
// argument-dependent lookup (a friend in the enclosing class, or a function in its namespace):
//
//   enum class RegionEnum { AE, WORLDWIDE };
//   BOOST_DESCRIBE_NESTED_ENUM(RegionEnum, AE, WORLDWIDE)
//   friend json::EnumSpec<RegionEnum> JsonEnum(RegionEnum) {
//     return {json::EnumStyle::kWireTexts, {{RegionEnum::WORLDWIDE, "WORLD_WIDE"}}};
//   }
//
// Map keys of an enumeration type are always texts: the wire text under kWireTexts, the member
// name otherwise. The function is called once per enumeration, on whichever thread comes first.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace json {

enum class EnumStyle {
  kNumbers,   // written as numbers; read from names or numbers
  kNames,     // written as member names; read from names or numbers
  kWireTexts  // written and read only as wire texts (the member name unless given otherwise)
};

template <class E>
struct EnumSpec {
  EnumStyle style = EnumStyle::kNumbers;
  // Wire texts that differ from the member names.
  std::vector<std::pair<E, std::string_view>> texts;
};

}  // namespace json

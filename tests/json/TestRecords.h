// Records shaped like the game's content and save records and like a backend model, shared by
// the json tests.
#pragma once

#include <boost/describe.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "json/Serializer.h"

namespace jt {

// The values leave a gap: karma is 100 although it stands fourth, so an enumerator's number cannot
// be taken from its place in the list.
enum class Attribute { age = 0, hp = 1, b = 2, karma = 100 };
BOOST_DESCRIBE_ENUM(Attribute, age, hp, b, karma)

enum class Comparer { EQUAL_TO, NOT_EQUAL_TO, GREATER_THAN, LESS_THAN };
BOOST_DESCRIBE_ENUM(Comparer, EQUAL_TO, NOT_EQUAL_TO, GREATER_THAN, LESS_THAN)

struct Condition {
  Attribute type = Attribute::hp;
  json::Value value;
  Comparer comparer = Comparer::GREATER_THAN;
  bool operator==(const Condition&) const = default;
};
// Boost.Describe sees just the members listed here, while the defaulted operator== compares every
// field. A new field therefore has to be added to this list as well, or reflection would pass it
// over and comparisons would not.
BOOST_DESCRIBE_STRUCT(Condition, (), (type, value, comparer))

// Initial values differ from zero on purpose: a read must not keep them.
struct Choice {
  int choice_no = 0;
  std::string choice_text;
  json::Array<int> age_range;
  std::vector<Condition> conditions;
  bool can_occur_again = true;
  int priority = 1;
  double weight = 0.5;
  std::int64_t stamp = 0;
  bool isStoryChoice = false;
  bool operator==(const Choice&) const = default;
};
BOOST_DESCRIBE_STRUCT(Choice, (),
                      (choice_no, choice_text, age_range, conditions, can_occur_again, priority,
                       weight, stamp, isStoryChoice))

struct StoryChoice : Choice {
  // Sets the flag whatever value the member held before, so it has to run after the fields are
  // filled.
  void AfterJsonRead() { isStoryChoice = true; }
};
// The own member list is empty because the fields all come from Choice, reached through the base
// list. Two StoryChoice values also compare with Choice's operator==.
BOOST_DESCRIBE_STRUCT(StoryChoice, (Choice), ())

struct Slot {
  bool isChoice = false;
  int choiceNo = 0;
  bool operator==(const Slot&) const = default;
};
BOOST_DESCRIBE_STRUCT(Slot, (), (isChoice, choiceNo))

struct House {
  int houseIndex = -1;
  json::Array<bool> arrIsTaskCompletedNew{false, false, false};
  // The map sorts by the enum's number, so hp (1) comes before karma (100) whatever the order of
  // insertion.
  std::map<Attribute, int> attributes;
  std::vector<std::string> items;
  // Absence has two levels: the whole array may be missing, and so may each slot within an
  // existing array.
  std::optional<json::Array<std::optional<Slot>>> lastShownChoiceData;
  bool operator==(const House&) const = default;
};
BOOST_DESCRIBE_STRUCT(House, (),
                      (houseIndex, arrIsTaskCompletedNew, attributes, items, lastShownChoiceData))

// A save container: explicit member names, a list and an array.
struct Container {
  std::string Version;
  json::Array<House> houses;
  std::vector<int> log;
  // Just two members are named here; log is described below but has no entry in these rules.
  static constexpr json::Rules kJson{json::Named("Version", "Version"),
                                     json::Named("houses", "Houses")};
  bool operator==(const Container&) const = default;
};
BOOST_DESCRIBE_STRUCT(Container, (), (Version, houses, log))

// A value type with its own codec, as a GUID would be.
struct Guid {
  // The initial text already has the 36 characters that the codec at the end of the header
  // demands.
  std::string text = "00000000-0000-0000-0000-000000000000";
  bool operator==(const Guid&) const = default;
};

struct Profile {
  std::optional<std::string> DisplayName;
  static constexpr json::Rules kJson{"Profile", json::Required("DisplayName", "displayName")};
  bool operator==(const Profile&) const = default;
};
BOOST_DESCRIBE_STRUCT(Profile, (), (DisplayName))

struct User {
  enum class RegionEnum { AE, WORLDWIDE };
  BOOST_DESCRIBE_NESTED_ENUM(RegionEnum, AE, WORLDWIDE)
  friend json::EnumSpec<RegionEnum> JsonEnum(RegionEnum) {
    // WORLDWIDE alone gets a text that differs from its enumerator. Argument-dependent lookup
    // finds this friend through the enum's enclosing class, and the unnamed parameter serves only
    // to pick the overload.
    return {json::EnumStyle::kWireTexts, {{RegionEnum::WORLDWIDE, "WORLD_WIDE"}}};
  }
  enum class PlatformEnum { ANDROID, IOS };
  BOOST_DESCRIBE_NESTED_ENUM(PlatformEnum, ANDROID, IOS)
  friend json::EnumSpec<PlatformEnum> JsonEnum(PlatformEnum) {
    return {json::EnumStyle::kWireTexts, {}};
  }

  // Not optional, so a fresh User starts with the enumerator of value 0, AE.
  RegionEnum Region{};
  std::optional<PlatformEnum> Platform;
  Guid Id;
  std::optional<std::string> Username;
  std::optional<std::string> DeviceId;
  std::optional<std::string> Game;
  // The type is qualified because the member takes the same name inside the class.
  std::optional<jt::Profile> Profile;
  std::optional<std::map<std::string, json::Value>> GameData;

  // Each pair repeats a member's name as text, so renaming a field means changing it here and in
  // the describe list too.
  static constexpr json::Rules kJson{
      "User",
      json::Required("Region", "region"),
      json::Optional("Platform", "platform"),
      json::Required("Id", "id"),
      json::Required("Username", "username"),
      json::Required("DeviceId", "deviceId"),
      json::Required("Game", "game"),
      json::Required("Profile", "profile"),
      json::Required("GameData", "gameData"),
  };
  bool operator==(const User&) const = default;
};
BOOST_DESCRIBE_STRUCT(User, (), (Region, Platform, Id, Username, DeviceId, Game, Profile, GameData))

// Settings back to the serializer's own for each test that switches the defaults.
class DefaultsGuard {
 public:
  // Clearing at both ends drops what ran earlier and cleans up even when a failed assertion leaves
  // the test early.
  DefaultsGuard() { json::Defaults::Clear(); }
  ~DefaultsGuard() { json::Defaults::Clear(); }
};

}  // namespace jt

// The specialization stands outside jt because it belongs to json, and it must be seen before
// anything instantiates the codec for Guid.
template <>
struct json::Codec<jt::Guid> {
  static json::Value ToJson(const jt::Guid& g) { return json::Value(g.text); }
  static jt::Guid FromJson(const json::Value& v) {
    // The kind is tested first, so get_string() runs on strings only. The length is 32 digits plus
    // 4 hyphens.
    if (!v.is_string() || v.get_string().size() != 36) throw json::Error("expected a GUID text");
    return {std::string(v.get_string())};
  }
};

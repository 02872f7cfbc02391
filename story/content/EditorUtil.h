// The code enumerations of the story content: the character's attributes, the kinds of condition,
// of result change and of per-turn status change. Their numbers are fixed by the content files
// and the save files (not contiguous); the attribute numbers also key every attribute map. In
// JSON they are written as numbers and read from a member name or a number; attribute map keys
// are written as names. Plain types: any thread may use them.
#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>

namespace game {

class EditorUtil {
 public:
  enum class Attribute : std::int32_t {
    age = 0,
    hp = 1,
    b = 2,
    m = 3,
    a = 4,
    w = 5,
    h = 6,
    rd = 7,
    rm = 8,
    rp = 9,
    rc = 10,
    c = 14,
    hidden_variable = 20,
    karma = 100,
    child_age = 101,
  };
  BOOST_DESCRIBE_NESTED_ENUM(Attribute, age, hp, b, m, a, w, h, rd, rm, rp, rc, c, hidden_variable,
                             karma, child_age)

  // What a condition tests: an attribute of the same number, or the item set, the job or the
  // general-pool choices picked.
  enum class ChoiceCondition_Types : std::int32_t {
    age = 0,
    hp = 1,
    b = 2,
    m = 3,
    a = 4,
    w = 5,
    h = 6,
    rd = 7,
    rm = 8,
    rp = 9,
    rc = 10,
    item = 11,
    job = 12,
    choice_selected = 13,
    c = 14,
    hidden_variable = 20,
    karma = 100,
    child_age = 101,
  };
  BOOST_DESCRIBE_NESTED_ENUM(ChoiceCondition_Types, age, hp, b, m, a, w, h, rd, rm, rp, rc, item,
                             job, choice_selected, c, hidden_variable, karma, child_age)

  // What a change changes; `job` and `item` are swapped against the condition codes.
  enum class ChoiceResultChange_Types : std::int32_t {
    age = 0,
    hp = 1,
    b = 2,
    m = 3,
    a = 4,
    w = 5,
    h = 6,
    rd = 7,
    rm = 8,
    rp = 9,
    rc = 10,
    job = 11,
    item = 12,
    c = 14,
    hidden_variable = 20,
    karma = 100,
    child_age = 101,
  };
  BOOST_DESCRIBE_NESTED_ENUM(ChoiceResultChange_Types, age, hp, b, m, a, w, h, rd, rm, rp, rc, job,
                             item, c, hidden_variable, karma, child_age)

  // The kinds of per-turn status change: the members and numbers of ChoiceCondition_Types.
  using StyoryStatus_Types = ChoiceCondition_Types;
};

}  // namespace game

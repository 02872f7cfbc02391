// One condition of the content: what is tested (`type`), the operand (`value`, any JSON value,
// converted where it is used) and how (`comparer`). Conditions gate choices and their results;
// a story's starting items are listed as conditions too, of which only the value counts. A plain
// record read from the content files; one thread at a time per value.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <cstdint>
#include <utility>

#include "json/Value.h"
#include "story/content/EditorUtil.h"

namespace game {

class ChoiceCondition {
 public:
  enum class Comparer : std::int32_t {
    EQUAL_TO = 0,
    NOT_EQUAL_TO = 1,
    GREATER_THAN = 2,
    LESS_THAN = 3,
  };
  BOOST_DESCRIBE_NESTED_ENUM(Comparer, EQUAL_TO, NOT_EQUAL_TO, GREATER_THAN, LESS_THAN)

  ChoiceCondition() = default;
  ChoiceCondition(EditorUtil::ChoiceCondition_Types type, json::Value value, Comparer comparer)
      : type(type), value(std::move(value)), comparer(comparer) {}

  EditorUtil::ChoiceCondition_Types type{};
  json::Value value;
  Comparer comparer{};
};
BOOST_DESCRIBE_STRUCT(ChoiceCondition, (), (type, value, comparer))

}  // namespace game

// One change of a choice's result: what changes (`type`), the amount or the item or job name
// (`value`, any JSON value) and whether it is added, removed or set (`modifier`). A plain record
// read from the content files or built in code (the health potion); one thread at a time per
// value.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <cstdint>
#include <utility>

#include "json/Value.h"
#include "story/content/EditorUtil.h"

namespace game {

class ChoiceResultChange {
 public:
  enum class Modifier : std::int32_t {
    add = 0,
    remove = 1,
    set = 2,
  };
  BOOST_DESCRIBE_NESTED_ENUM(Modifier, add, remove, set)

  ChoiceResultChange() = default;
  ChoiceResultChange(EditorUtil::ChoiceResultChange_Types type, json::Value value,
                     Modifier modifier)
      : type(type), value(std::move(value)), modifier(modifier) {}

  EditorUtil::ChoiceResultChange_Types type{};
  json::Value value;
  Modifier modifier{};
};
BOOST_DESCRIBE_STRUCT(ChoiceResultChange, (), (type, value, modifier))

}  // namespace game

// One per-turn status change of a story: a kind and a value (any JSON value). Stories list them
// and houses keep a copy with their running state; no operation applies them. A plain record;
// one thread at a time per value.
#pragma once

#include <boost/describe/class.hpp>
#include <utility>

#include "json/Value.h"
#include "story/content/EditorUtil.h"

namespace game {

class StoryStatus {
 public:
  StoryStatus() = default;
  StoryStatus(EditorUtil::StyoryStatus_Types type, json::Value value)
      : type(type), value(std::move(value)) {}

  EditorUtil::StyoryStatus_Types type{};
  json::Value value;
};
BOOST_DESCRIBE_STRUCT(StoryStatus, (), (type, value))

}  // namespace game

// One icon row of a result popup: which attribute, the number shown and whether it marks a rise
// or a fall. A plain record read from the content files; one thread at a time per value.
#pragma once

#include <boost/describe/class.hpp>

#include "story/content/EditorUtil.h"

namespace game {

class ChoiceResultsPopupIconData {
 public:
  ChoiceResultsPopupIconData() = default;
  ChoiceResultsPopupIconData(EditorUtil::Attribute attribute, int value, bool isUp)
      : attribute(attribute), value(value), isUp(isUp) {}

  EditorUtil::Attribute attribute = EditorUtil::Attribute::h;
  int value = 0;
  bool isUp = true;
};
BOOST_DESCRIBE_STRUCT(ChoiceResultsPopupIconData, (), (attribute, value, isUp))

}  // namespace game

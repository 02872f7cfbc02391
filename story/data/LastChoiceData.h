// One of the four last-shown choice slots of a house: whether it holds a general-pool choice
// (true) or one of the story's own choices (false), and that choice's number within its pool.
// Saved with the house; one thread at a time per value.
#pragma once

#include <boost/describe/class.hpp>

namespace game {

class LastChoiceData {
 public:
  LastChoiceData() = default;
  LastChoiceData(bool isChoice, int choiceNo) : isChoice(isChoice), choiceNo(choiceNo) {}

  bool isChoice = false;
  int choiceNo = 0;
};
BOOST_DESCRIBE_STRUCT(LastChoiceData, (), (isChoice, choiceNo))

}  // namespace game

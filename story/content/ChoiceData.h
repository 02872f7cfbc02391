// One choice of the content: its number, button text, the age range in which it may be offered,
// the conditions for offering it, the rewarded and repeat flags, three carried numbers (priority,
// category, tag), its possible outcomes in order and whether it is a story's own choice. The
// general pool and the stories hold their choices through shared pointers, so the choice engine
// keeps and compares the content's own records; a copy (the gameplay screen makes one to mark a
// slot rewarded) is independent of the content. Main thread once loaded; one thread at a time.
#pragma once

#include <boost/describe/class.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "json/Array.h"
#include "story/content/ChoiceCondition.h"
#include "story/content/ChoiceResult.h"

namespace game {

class ChoiceData {
 public:
  // Per condition code, one condition of that code comparing GREATER_THAN 0 (-1000 for karma).
  using ConditionTable = std::map<EditorUtil::ChoiceCondition_Types, std::vector<ChoiceCondition>>;

  ChoiceData();
  ChoiceData(int choice_no, std::string choice_text, json::Array<int> age_range,
             std::vector<ChoiceCondition> conditions, bool rewarded, bool can_occur_again,
             int priority, int category, int tag, std::vector<ChoiceResult> results,
             bool isStoryChoice);
  ChoiceData(const ChoiceData& sourceData) = default;
  ChoiceData& operator=(const ChoiceData&) = default;

  int choice_no = 0;
  std::string choice_text;
  json::Array<int> age_range;  // lowest and highest age, both inclusive
  std::vector<ChoiceCondition> conditions;
  bool rewarded = false;
  bool can_occur_again = true;
  int priority = 1;
  int category = 0;
  int tag = 0;
  std::vector<ChoiceResult> results;
  bool isStoryChoice = false;

  // Not part of any file; every choice carries it and nothing reads it. One immutable table is
  // shared by all choices.
  std::shared_ptr<const ConditionTable> defaultConditions;
};
BOOST_DESCRIBE_STRUCT(ChoiceData, (),
                      (choice_no, choice_text, age_range, conditions, rewarded, can_occur_again,
                       priority, category, tag, results, isStoryChoice))

}  // namespace game

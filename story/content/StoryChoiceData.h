// One of a story's own choices: a ChoiceData that is always a story choice, whatever its file
// says. Held by the content story through shared pointers; the running house refers to the same
// records. Main thread once loaded.
#pragma once

#include <boost/describe/class.hpp>
#include <string>
#include <utility>
#include <vector>

#include "story/content/ChoiceData.h"

namespace game {

class StoryChoiceData : public ChoiceData {
 public:
  StoryChoiceData() { isStoryChoice = true; }
  // `isStoryChoice` is ignored; `tag` is set afterwards when there is one.
  StoryChoiceData(int choice_no, std::string choice_text, json::Array<int> age_range,
                  std::vector<ChoiceCondition> conditions, bool rewarded, bool can_occur_again,
                  int priority, int category, std::vector<ChoiceResult> results,
                  bool /*isStoryChoice*/)
      : ChoiceData(choice_no, std::move(choice_text), std::move(age_range), std::move(conditions),
                   rewarded, can_occur_again, priority, category, 0, std::move(results), true) {}

  // The reader's last step, as the binding constructor ends.
  void AfterJsonRead() { isStoryChoice = true; }
};
BOOST_DESCRIBE_STRUCT(StoryChoiceData, (ChoiceData), ())

}  // namespace game

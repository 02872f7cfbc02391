/*
 * Builds a story record either blank, with its main attributes present at zero, or from complete
 * values that it takes over.
 */
#include "story/content/StoryData.h"

#include <utility>

namespace game {

StoryData::StoryData() {
  using A = EditorUtil::Attribute;
  // Only these nine keys exist in a blank story; others such as rd, child_age or hidden_variable
  // are absent, so look them up with find rather than at().
  for (A attribute : {A::age, A::hp, A::b, A::m, A::a, A::c, A::w, A::h, A::karma}) {
    attributes[attribute] = 0;
  }
}

// The given attribute map replaces the blank one whole: keys it lacks are not filled in with zero.
StoryData::StoryData(int storyID, std::vector<ChoiceCondition> items, int turn, std::string job,
                     AttributeMap attributes, std::vector<StoryStatus> statusChangePerTurn,
                     StoryChoiceList choices, std::vector<DilemmaData> dilemmas,
                     std::vector<ChoiceResult> customChanges)
    : storyID(storyID),
      items(std::move(items)),
      turn(turn),
      job(std::move(job)),
      attributes(std::move(attributes)),
      statusChangePerTurn(std::move(statusChangePerTurn)),
      choices(std::move(choices)),
      dilemmas(std::move(dilemmas)),
      customChanges(std::move(customChanges)) {}

}  // namespace game

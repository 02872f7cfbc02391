// One story of the content: its id, the starting state of a life (items, turns, job,
// attributes), its per-turn status changes, its own choices, its dilemmas and its custom events.
// Loaded once by the data manager and shared by every house (a house copies the starting values;
// its story choices are the content's own records). Main thread once loaded.
#pragma once

#include <boost/describe/class.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "story/content/ChoiceCondition.h"
#include "story/content/ChoiceResult.h"
#include "story/content/DilemmaData.h"
#include "story/content/EditorUtil.h"
#include "story/content/StoryChoiceData.h"
#include "story/content/StoryStatus.h"

namespace game {

class StoryData {
 public:
  using AttributeMap = std::map<EditorUtil::Attribute, int>;
  using StoryChoiceList = std::vector<std::shared_ptr<StoryChoiceData>>;

  // Story -1 with the nine main attributes at 0 and nothing else.
  StoryData();
  StoryData(int storyID, std::vector<ChoiceCondition> items, int turn, std::string job,
            AttributeMap attributes, std::vector<StoryStatus> statusChangePerTurn,
            StoryChoiceList choices, std::vector<DilemmaData> dilemmas,
            std::vector<ChoiceResult> customChanges);

  int storyID = -1;
  // Starting items: only each entry's value, read as a text, counts.
  std::vector<ChoiceCondition> items;
  int turn = 0;
  std::string job;
  AttributeMap attributes;
  std::vector<StoryStatus> statusChangePerTurn;
  StoryChoiceList choices;
  std::vector<DilemmaData> dilemmas;
  std::vector<ChoiceResult> customChanges;
};
BOOST_DESCRIBE_STRUCT(StoryData, (),
                      (storyID, items, turn, job, attributes, statusChangePerTurn, choices,
                       dilemmas, customChanges))

}  // namespace game

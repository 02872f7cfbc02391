// The running state of one life in a house: its story, the items held, the attributes, the turn
// counters, the job and the story's per-turn status changes, all saved with the house; plus the
// story's own choices (the content's records, set by the choice engine when a house is opened)
// and the custom events of the running story, which are not saved. Owned by its HouseData;
// main thread only.
#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/SeraializableHashSet.h"
#include "story/content/ChoiceResult.h"
#include "story/content/EditorUtil.h"
#include "story/content/StoryData.h"
#include "story/content/StoryStatus.h"

namespace game {

class LocalStoryData {
 public:
  using ItemSet = Tarvo::TarvoLibs::Utils::SeraializableHashSet<std::string>;

  LocalStoryData() = default;
  // Both turn counters start at `turn`.
  LocalStoryData(int storyID, ItemSet items, int turn, std::string job,
                 StoryData::AttributeMap attributes, std::vector<StoryStatus> statusChangePerTurn);

  int GetPlayedTurnAmount() const { return totalTurn - remainingTurn; }

  // More turns than any life has; with it, sums of turns stay within an int.
  static constexpr int kMaxTurns = 1'000'000;
  // The value of an attribute within its range: the skills within 0 and their maximum, money
  // and karma free, the rest within 0 and 100.
  static int ClampedAttribute(EditorUtil::Attribute code, std::int64_t value);
  // Brings a state read from a file into the ranges that the game's arithmetic expects.
  void ClampToRanges();

  int storyID = -1;
  ItemSet items;
  StoryData::AttributeMap attributes;
  int totalTurn = 0;
  int remainingTurn = 0;
  std::string job;
  std::vector<StoryStatus> statusChangePerTurn;

  // Not saved.
  StoryData::StoryChoiceList storyChoices;
  std::vector<ChoiceResult> customChanges;
};
BOOST_DESCRIBE_STRUCT(LocalStoryData, (),
                      (storyID, items, attributes, totalTurn, remainingTurn, job,
                       statusChangePerTurn))

}  // namespace game

/*
 * Builds a house's record, either from a story's content or from given values, and completes it
 * after reading. The story constructor turns the content into the starting state of a life; the
 * other moves its arguments into the fields unchecked. Short flag lists are padded only in
 * AfterJsonRead, so a caller of the second constructor must pass full ones.
 */
#include "story/data/HouseData.h"

#include <string>
#include <utility>

#include "engine/Log.h"
#include "story/content/ContentValue.h"

namespace game {

HouseData::HouseData(int houseIndex, int storyID, const StoryData& storyData)
    : houseIndex(houseIndex), storyID(storyID) {
  // Items are kept as text alone: of three entries with one lacking text, two are added and one is
  // logged.
  LocalStoryData::ItemSet items;
  for (const ChoiceCondition& entry : storyData.items) {
    if (auto name = ContentValue::Text(entry.value)) {
      items.Add(std::move(*name));
    } else {
      engine::Log::Error("Story " + std::to_string(storyData.storyID) +
                         " names a starting item without a text value; it is left out");
    }
  }
  // The life takes its id from the content, while the house keeps the storyID argument; the two
  // can differ when the content passed is an empty StoryData.
  localStoryData =
      LocalStoryData(storyData.storyID, std::move(items), storyData.turn, storyData.job,
                     storyData.attributes, storyData.statusChangePerTurn);
}

HouseData::HouseData(int houseIndex, int storyID, TaskFlags arrIsTaskCompletedNew,
                     TaskFlags arrIsTaskCompletedOld, LocalStoryData localStoryData,
                     bool isHouseInitializedBefore, std::vector<int> selectedChoices,
                     std::vector<int> selectedStoryChoices,
                     std::vector<int> selectedStoryChoicesManualRewarded,
                     std::optional<ChoiceSlots> lastShownChoiceData, int retryCounter)
    : houseIndex(houseIndex),
      storyID(storyID),
      arrIsTaskCompletedNew(std::move(arrIsTaskCompletedNew)),
      arrIsTaskCompletedOld(std::move(arrIsTaskCompletedOld)),
      localStoryData(std::move(localStoryData)),
      isHouseInitializedBefore(isHouseInitializedBefore),
      selectedChoices(std::move(selectedChoices)),
      selectedStoryChoices(std::move(selectedStoryChoices)),
      selectedStoryChoicesManualRewarded(std::move(selectedStoryChoicesManualRewarded)),
      lastShownChoiceData(std::move(lastShownChoiceData)),
      retryCounter(retryCounter) {}

void HouseData::AfterJsonRead() {
  // Looping over pointers makes the resize act on the members, not on copies: {true} becomes
  // {true, false, false}, and a longer list stays as it is.
  for (TaskFlags* flags : {&arrIsTaskCompletedNew, &arrIsTaskCompletedOld}) {
    if (flags->size() < kTaskCount) flags->resize(kTaskCount, false);
  }
}

}  // namespace game

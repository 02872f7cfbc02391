// The saved state of one house of the town: which story it plays, which of the story's three
// tasks are done in this life and the last, the running state of the life, the choices picked,
// the four choices last shown and the restart count; plus the built-in details and character of
// its story, attached at start-up and not saved. The houses container owns the ten records; the
// choice engine and the gameplay screen change them in place. Main thread only.
#pragma once

#include <boost/describe/class.hpp>
#include <cstddef>
#include <optional>
#include <vector>

#include "json/Array.h"
#include "story/content/CharacterData.h"
#include "story/content/StoryData.h"
#include "story/content/StoryDetails.h"
#include "story/data/LastChoiceData.h"
#include "story/data/LocalStoryData.h"

namespace game {

class HouseData {
 public:
  static constexpr std::size_t kTaskCount = 3;
  using TaskFlags = json::Array<bool>;
  // Four slots in button order; a slot that a draw could not fill is none.
  using ChoiceSlots = json::Array<std::optional<LastChoiceData>>;

  HouseData() = default;
  // A fresh life of `storyData` in house `houseIndex`.
  HouseData(int houseIndex, int storyID, const StoryData& storyData);
  // Stores every argument as it is.
  HouseData(int houseIndex, int storyID, TaskFlags arrIsTaskCompletedNew,
            TaskFlags arrIsTaskCompletedOld, LocalStoryData localStoryData,
            bool isHouseInitializedBefore, std::vector<int> selectedChoices,
            std::vector<int> selectedStoryChoices,
            std::vector<int> selectedStoryChoicesManualRewarded,
            std::optional<ChoiceSlots> lastShownChoiceData, int retryCounter);

  // The reader's last step: task flags that a damaged or old file lacks read as not done.
  void AfterJsonRead();

  int houseIndex = -1;
  int storyID = 0;
  TaskFlags arrIsTaskCompletedNew = TaskFlags(kTaskCount, false);
  TaskFlags arrIsTaskCompletedOld = TaskFlags(kTaskCount, false);
  LocalStoryData localStoryData;
  bool isHouseInitializedBefore = false;
  std::vector<int> selectedChoices;
  std::vector<int> selectedStoryChoices;
  std::vector<int> selectedStoryChoicesManualRewarded;
  // None before the first draw of a life and after a restart: the gameplay screen draws four new.
  std::optional<ChoiceSlots> lastShownChoiceData;
  int retryCounter = 0;
  // A pick was applied and saved but its turn is not yet used: set with the pick's own save,
  // cleared when the turn is consumed. The gameplay screen settles it the next time the house
  // opens when the pick's popups never ran to their end (the program quit, the back key).
  bool isTurnOwed = false;

  // Not saved: entries of the built-in tables, which live for the whole run; none until attached
  // (and for a story the tables lack).
  const StoryDetails* storyDetails = nullptr;
  const CharacterData* characterData = nullptr;
};
BOOST_DESCRIBE_STRUCT(HouseData, (),
                      (houseIndex, storyID, arrIsTaskCompletedNew, arrIsTaskCompletedOld,
                       localStoryData, isHouseInitializedBefore, selectedChoices,
                       selectedStoryChoices, selectedStoryChoicesManualRewarded,
                       lastShownChoiceData, retryCounter, isTurnOwed))

}  // namespace game

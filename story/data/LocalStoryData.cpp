#include "story/data/LocalStoryData.h"

#include <utility>

namespace game {

LocalStoryData::LocalStoryData(int storyID, ItemSet items, int turn, std::string job,
                               StoryData::AttributeMap attributes,
                               std::vector<StoryStatus> statusChangePerTurn)
    : storyID(storyID),
      items(std::move(items)),
      attributes(std::move(attributes)),
      totalTurn(turn),
      remainingTurn(turn),
      job(std::move(job)),
      statusChangePerTurn(std::move(statusChangePerTurn)) {}

}  // namespace game

/*
 * Holds the running numbers of a life to their ranges. ClampToRanges applies ClampedAttribute to
 * each stored attribute, while the constructor takes its arguments as they come.
 */
#include "story/data/LocalStoryData.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "story/content/MyConstants.h"

namespace game {

// The 64-bit parameter lets a caller add a change to an int and clamp afterwards: the int maximum
// plus 10 for A::w comes back as the int maximum instead of overflowing.
int LocalStoryData::ClampedAttribute(EditorUtil::Attribute code, std::int64_t value) {
  using A = EditorUtil::Attribute;
  std::int64_t low = std::numeric_limits<int>::min();
  std::int64_t high = std::numeric_limits<int>::max();
  switch (code) {
    case A::b:
    case A::m:
    case A::a:
    case A::c:
      low = 0;
      high = MyConstants::MAXVALSTATBMAC;
      break;
    case A::w:
    case A::karma:
      break;
    default:
      low = 0;
      high = 100;
      break;
  }
  return static_cast<int>(std::clamp(value, low, high));
}

void LocalStoryData::ClampToRanges() {
  // The total goes first because it bounds the remaining count: total -5 with remaining 8 becomes
  // 0 and 0.
  totalTurn = std::clamp(totalTurn, 0, kMaxTurns);
  remainingTurn = std::clamp(remainingTurn, 0, totalTurn);
  for (auto& [code, value] : attributes) value = ClampedAttribute(code, value);
}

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

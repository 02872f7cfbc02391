// Life plays one life of a story by the gameplay screen's rules, without the screen and its
// popups: the choice engine bound to the story's house record in the houses container, four
// choices drawn per turn, a pick with its result applied, the task check when a result was
// shown, the end of the life when a result leaves health at 0 or below (that turn is not
// consumed) and when no turn is left. Test helper on the main thread. It changes the houses
// container's record in place; the data manager must not be ready, so nothing is saved.
#pragma once

#include <array>

#include "story/choices/ChoiceManager.h"
#include "story/data/HouseData.h"
#include "story/data/TaskData.h"

namespace contenttest {

class Life {
 public:
  enum class End { kPlaying, kDied, kOutOfTurns };

  // A fresh life of `storyId` in its house, bound to `manager`, made the current house.
  Life(game::ChoiceManager& manager, int storyId);

  // Houses 0 to 9 play the stories of the built-in table; story 0, which no house plays, gets
  // an eleventh record.
  static int HouseIndexOf(int storyId);

  game::HouseData& House() { return *manager_.houseData; }
  // The four choices of the turn (GetChoices, not the refresh booster's draw).
  game::ChoiceManager::ChoiceSlots& Draw();
  // How many choices of the general pool the draw may offer now.
  int EligiblePoolChoices();
  // Picks `choice`, one of the turn's four; what it did to the life.
  End Pick(const game::ChoiceData& choice);
  int TasksDone() const;

 private:
  game::ChoiceManager& manager_;
  std::array<game::TaskData, 3> tasks_;
};

}  // namespace contenttest

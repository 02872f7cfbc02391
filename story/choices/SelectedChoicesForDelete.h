// One slot that the player discarded with the discard booster: its button position, the number
// of the choice it held and whether that was a story choice. The discard popup builds one per
// discarded slot and hands them to the choice engine's redraw. Plain data; one thread at a time.
#pragma once

namespace game {

class SelectedChoicesForDelete {
 public:
  SelectedChoicesForDelete() = default;
  SelectedChoicesForDelete(int choiceButtonIndex, int choiceNumber, bool isStoryChoice)
      : choiceButtonIndex(choiceButtonIndex),
        choiceNumber(choiceNumber),
        isStoryChoice(isStoryChoice) {}

  int choiceButtonIndex = 0;
  int choiceNumber = 0;
  bool isStoryChoice = false;
};

}  // namespace game

// TutorialHelper is what a tutorial builder hands to its bubble: the items the hand visits, the
// items brought in front of the bubble's background, the buttons that also close the bubble and
// where the bubble's panel goes. Plain data; main thread; it refers to scene objects it does not
// own.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"

namespace game {

class TutorialHelper {
 public:
  std::vector<engine::Ref<engine::SceneObject>> listItemsPositionsForHand;
  std::vector<engine::Ref<engine::SceneObject>> listItemsToFront;
  std::vector<engine::Ref<engine::Button>> listCloseButtons;
  engine::Ref<engine::SceneObject> panelNewPosition;
};

}  // namespace game

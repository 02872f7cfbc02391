// The index of the house being played: set by the story frame before the gameplay screen opens
// and read by the gameplay screen, the first-time task star and the town map. A behaviour type
// with no state of its own; the index is process-wide, main thread only, and not saved.
#pragma once

#include "engine/Behaviour.h"

namespace game {

class CurrentGameDatas : public engine::Behaviour {
 public:
  // -1 until a house is opened.
  static inline int currentHouseIndex = -1;
};

}  // namespace game

// HouseButton is the town menu's plain button for one house, labelled with its story's name: a
// tap starts that house's life as a story frame's tap does (the current house is set, the
// gameplay panel slides in and the house is handed to the gameplay screen). Like a story frame it
// takes taps once the data manager is ready. It stands where the town map's story frames will
// stand. Main thread only; the engine owns it; its button is a component of its object.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/Label.h"

namespace game {

class HouseButton : public engine::Behaviour {
 public:
  int houseIndex = 0;
  engine::Ref<engine::Label> label;

  void ButtonFrame_Clicked();

 protected:
  void Start() override;

 private:
  void SetReady(bool ready);
};

}  // namespace game

// HowToManager is the older help slider: four slides that move left and right between three
// placeholders (off to the left, shown, off to the right) when a slide's next or previous button
// is pressed. Only scene bindings reach it; its slide moves also serve the help popup. Main
// thread only; the engine owns the behaviour, the slides belong to the scene.
#pragma once

#include <boost/describe/class.hpp>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace game {

class HowToManager : public engine::Behaviour {
 public:
  using Objects = std::vector<engine::Ref<engine::SceneObject>>;

  Objects slayts;
  Objects placeHolders;

  void ButtonNext_Clicked(int indexSlayt) { SlideNext(slayts, placeHolders, indexSlayt); }
  void ButtonPrev_Clicked(int indexSlayt) { SlidePrev(slayts, placeHolders, indexSlayt); }

  // Slide i leaves to the left and slide i + 1 comes in, over 1 s; nothing for i > 2 (a slide
  // that does not exist raises std::out_of_range). The moves
  // start from where the slides stand, also while earlier moves still run.
  static void SlideNext(const Objects& slides, const Objects& places, int indexSlayt);
  // Slide i leaves to the right and slide i - 1 comes in, over 1 s; nothing for i <= 0.
  static void SlidePrev(const Objects& slides, const Objects& places, int indexSlayt);

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(HowToManager, (engine::Behaviour), (slayts, placeHolders), (), ())
};

}  // namespace game

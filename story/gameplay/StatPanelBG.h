// StatPanelBG colours the stat panel's two gradients (its feather and its background): in the
// character's colours, or in the grey pairs used when the character has died. Main thread only;
// the engine owns it, its gradient effects belong to the scene.
#pragma once

#include <boost/describe/class.hpp>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/GradientEffect.h"
#include "story/content/CharacterData.h"

namespace game {

class StatPanelBG : public engine::Behaviour {
 public:
  engine::Ref<engine::GradientEffect> statPanelBGFeather;
  engine::Ref<engine::GradientEffect> statPanelBGColor;

  // `isNormal`: the character's colours (a none character leaves the gradients as they are);
  // otherwise grey.
  void SetStatPanelBGColor(bool isNormal, const CharacterData* characterData);

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(StatPanelBG, (engine::Behaviour), (statPanelBGFeather, statPanelBGColor), (),
                       ())
};

}  // namespace game

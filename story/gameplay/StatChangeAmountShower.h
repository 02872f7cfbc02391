// StatChangeAmountShower is a floating change amount over an attribute bar: "+N" in green or
// "-N" in red that pops in, rises and fades out, then destroys its object. The popup queue makes
// one per pending change under the bar's anchor. Main thread only; the engine owns it.
#pragma once

#include <boost/describe/class.hpp>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Label.h"

namespace game {

class StatChangeAmountShower : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> rt;
  engine::Ref<engine::Label> textField;
  engine::Color colorRed{1, 0, 0, 1};
  engine::Color colorGreen{0, 1, 0, 1};
  engine::FontMaterial outlinedMaterial;

  // Shows `value` ("+0" for 0) and starts its rise; `outlined` draws it with the outline.
  void Init(int value, bool outlined = false);
  // "-3" for a negative amount, "+5" (and "+0") otherwise.
  static std::string SignedText(int value);

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(StatChangeAmountShower, (engine::Behaviour),
                       (rt, textField, colorRed, colorGreen, outlinedMaterial), (), ())
};

}  // namespace game

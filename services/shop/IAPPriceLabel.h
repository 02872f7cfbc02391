// IAPPriceLabel is the price label of a purchase button: the price binder writes the store's
// price text, or its waiting and unavailable texts, through SetText into the rich-text label,
// the plain label, or both, whichever are set. Main thread only; the engine owns it.
#pragma once

#include <boost/describe/class.hpp>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/Label.h"

namespace game {

class IAPPriceLabel : public engine::Behaviour {
 public:
  // Set in the scene; either may be none.
  engine::Ref<engine::Label> tmpText;
  engine::Ref<engine::Label> legacyText;

  void SetText(const std::string& value);

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(IAPPriceLabel, (engine::Behaviour), (tmpText, legacyText), (), ())
};

}  // namespace game

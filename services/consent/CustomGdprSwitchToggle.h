// CustomGdprSwitchToggle is the do-not-sell switch of the custom panel: it starts from the stored
// choice, stores every change, and shows it by its background picture and by its knob, which
// stands at its designed position when off and at the mirrored one when on. A behaviour on the
// switch's toggle; main thread only.
#pragma once

#include <boost/describe/class.hpp>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"

namespace VadavAzavov::TarvoLibs::GDPR {

class CustomGdprSwitchToggle : public engine::Behaviour {
 public:
  // Set in the scene.
  engine::Ref<engine::RectTransform> handle;
  engine::Ref<engine::Image> backgroundImage;
  engine::Sprite onBackground, offBackground;

 protected:
  void Awake() override;

 private:
  void OnSwitch(bool isOn);

  engine::Ref<engine::Toggle> _toggle;
  engine::Vec2 _handlePosition;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(CustomGdprSwitchToggle, (engine::Behaviour),
                       (handle, backgroundImage, onBackground, offBackground), (), ())
};

}  // namespace VadavAzavov::TarvoLibs::GDPR

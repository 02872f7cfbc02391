// TarvoGdprTester is a developer panel for the consent flow: one button forgets the consent SDK's
// stored answer, two show and hide a settings tab. Nothing in the game refers to it. A behaviour
// on the panel; main thread only.
#pragma once

#include <boost/describe/class.hpp>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"

namespace VadavAzavov::TarvoLibs::GDPR {

class TarvoGdprTester : public engine::Behaviour {
 public:
  // Set in the scene.
  engine::Ref<engine::Button> resetConsentButton, openSettingsButton, closeSettingsButton;
  engine::Ref<engine::SceneObject> settingsTab;

 protected:
  void Awake() override;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(TarvoGdprTester, (engine::Behaviour),
                       (resetConsentButton, openSettingsButton, closeSettingsButton, settingsTab),
                       (), ())
};

}  // namespace VadavAzavov::TarvoLibs::GDPR

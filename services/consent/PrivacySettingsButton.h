// PrivacySettingsButton is the settings screen's privacy button: by the privacy options that
// apply it opens the consent SDK's privacy options form or the custom panel, and it hides itself
// once the consent manager's notice finds that none apply. Its caption follows the system
// language while autoLocalization is set. A behaviour on the button; main thread only.
#pragma once

#include <boost/describe/class.hpp>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace VadavAzavov::TarvoLibs::GDPR {

class PrivacySettingsButton : public engine::Behaviour {
 public:
  bool autoLocalization = true;

 protected:
  void Awake() override;

 private:
  void OnClick();

  engine::Ref<engine::Button> _showConsentButton;
  engine::Ref<engine::Label> _buttonText;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(PrivacySettingsButton, (engine::Behaviour), (autoLocalization), (), ())
};

}  // namespace VadavAzavov::TarvoLibs::GDPR

// CustomGdpr is the game's own do-not-sell panel for players in the regions that get it: a
// heading, a description with links to the terms and privacy pages, the do-not-sell switch and
// an accept button that hides the panel (the switch has stored its choice already). Its texts
// follow the system language when it opens. A behaviour on the panel; main thread only.
#pragma once

#include <boost/describe/class.hpp>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace VadavAzavov::TarvoLibs::GDPR {

class CustomGdpr : public engine::Behaviour {
 public:
  // Set in the scene: the heading, the description, the accept caption and the switch caption.
  engine::Ref<engine::Label> headerText, descriptionText, acceptText, consentText;
  engine::Ref<engine::Button> acceptButton;

  void Open();
  void Close();

 protected:
  void Awake() override;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(CustomGdpr, (engine::Behaviour),
                       (headerText, descriptionText, acceptText, consentText, acceptButton), (), ())
};

}  // namespace VadavAzavov::TarvoLibs::GDPR

// GdprScript is the region consent screen, loaded as the template "Gdpr": its region routine asks
// the IP-geolocation service and shows the screen (listed European countries, or California with
// the event suffix "_US_Ca") or passes it at once; accepting passes it. Passing stores
// "Gdpr_Control", raises OnAcceptAndContinueClicked and destroys the screen. A behaviour on the
// screen's root; main thread only.
#pragma once

#include <boost/describe/class.hpp>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Listeners.h"
#include "engine/Ref.h"
#include "engine/ui/Label.h"
#include "services/consent/TarvoGdprUtilities.h"

namespace VadavAzavov::TarvoLibs::GDPR {

class GdprScript : public engine::Behaviour {
 public:
  using Country = TarvoGdprUtilities::IPInfo;

  // Set in the template.
  engine::Ref<engine::Label> textHeader, textAcceptButton, textDescription;
  // The suffix of the screen's analytics events: "" or "_US_Ca".
  std::string ipCountryCode;
  engine::Listeners<> OnAcceptAndContinueClicked;

  // The region routine; all of it runs in its first step.
  engine::Routine ShowGdprPanel();
  // The accept button's handler.
  void AcceptAndContinue();

 protected:
  void Start() override;

 private:
  void Show(std::string countryCode);
  void Close();

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(GdprScript, (engine::Behaviour),
                       (textHeader, textAcceptButton, textDescription), (), ())
};

}  // namespace VadavAzavov::TarvoLibs::GDPR

// GdprController is the entry of the older region consent screen: the screen "Gdpr" is shown to
// players whose country the IP-geolocation service places in the listed European countries or
// in California, and passed once the player accepts; elsewhere it is passed without being shown.
// Once passed (preference "Gdpr_Control"), every later call goes straight on. Nothing in the
// game opens it. Static; main thread only (the region request blocks it).
#pragma once

#include <functional>

namespace VadavAzavov::TarvoLibs::GDPR {

class GdprController {
 public:
  static constexpr const char* KEY_GDPR_CONTROL = "Gdpr_Control";

  // Shows the screen unless it was passed, then calls `OnContinueClicked` (may be none) when it
  // is passed; calls it at once when it was passed before.
  static void ControlAndShowGdprPanel(std::function<void()> OnContinueClicked);
};

}  // namespace VadavAzavov::TarvoLibs::GDPR

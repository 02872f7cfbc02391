// The ad facade: the one entry through which the game asks for ads. So far it holds what the
// data manager calls when ads become removed; the gates, the rewarded ads and the banner's
// mediation come with the ad work. A single-instance behaviour whose object survives scene
// changes; main thread only.
#pragma once

#include "foundation/SingletonBehaviour.h"

namespace game {

class AdController : public Tarvo::TarvoLibs::Utils::SingletonBehaviour<AdController> {
 public:
  // Hides the banner, whatever the remove-ads flag says.
  void BannerHide();
};

}  // namespace game

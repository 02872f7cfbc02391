// AudioManagerExtensionMethods plays a clip through the registered audio manager from anywhere:
// now, or after a delay of scaled seconds on the manager then registered. Nothing plays while no
// manager is registered. Main thread only; holds nothing.
#pragma once

#include "engine/audio/AudioClip.h"

namespace Tarvo::TarvoLibs::Utils {

class AudioManagerExtensionMethods {
 public:
  static void Play(const engine::AudioClip& audioClip);
  static void Play(const engine::AudioClip& audioClip, float delay);
};

}  // namespace Tarvo::TarvoLibs::Utils

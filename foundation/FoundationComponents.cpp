#include "foundation/FoundationComponents.h"

// g++ 12 reports a false -Wrestrict in std::string's concatenation once the document reader of
// the sound tables is inlined here (GCC bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include "engine/ComponentRegistry.h"
#include "foundation/AOTEnforcer.h"
#include "foundation/AudioManager.h"
#include "foundation/TransformFollow.h"

namespace Tarvo::TarvoLibs::Utils {

void FoundationComponents::Register(engine::ComponentRegistry& r) {
  r.Register<AudioManager>("AudioManager")
      .Field("masterMixer", &AudioManager::masterMixer)
      .Field("musicGroup", &AudioManager::musicGroup)
      .Field("soundGroup", &AudioManager::soundGroup)
      .Field("musicTown", &AudioManager::musicTown)
      .Field("musicGame", &AudioManager::musicGame)
      .Field("soundPresets", &AudioManager::soundPresets)
      .Field("audios", &AudioManager::audios);
  r.Register<TransformFollow>("TransformFollow").Field("target", &TransformFollow::target);
  r.Register<AOTEnforcer>("AOTEnforcer");
}

}  // namespace Tarvo::TarvoLibs::Utils

/*
 * Passes loading on to the current AudioSystem, which supplies the clip.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioClip AudioClip::Load(std::string_view path) { return AudioSystem::Current().LoadClip(path); }

}  // namespace engine

/*
 * Both forms do nothing without a registered manager; the delayed one ties its wait to the present
 * manager, then looks the manager up again when it plays.
 */
#include "foundation/AudioManagerExtensionMethods.h"

#include "foundation/AudioManager.h"
#include "foundation/WaitAndDoUtil.h"

namespace Tarvo::TarvoLibs::Utils {

void AudioManagerExtensionMethods::Play(const engine::AudioClip& audioClip) {
  if (AudioManager* manager = AudioManager::instance()) manager->Play(audioClip);
}

void AudioManagerExtensionMethods::Play(const engine::AudioClip& audioClip, float delay) {
  AudioManager* manager = AudioManager::instance();
  if (!manager) return;
  WaitAndDoUtil::WaitAndDo(*manager, delay, [audioClip] { Play(audioClip); });
}

}  // namespace Tarvo::TarvoLibs::Utils

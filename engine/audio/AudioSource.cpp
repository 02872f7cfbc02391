/*
 * Keeps a source's playing state and reports starts and stops to the current AudioSystem. A clip's
 * end is no event here: IsPlaying works it out from the start time, while playing_ stays set until
 * Stop or a new Play clears it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::Play() {
  // The system gets Stopped for the earlier run before the new Started, even when that clip has
  // already run out.
  if (playing_) AudioSystem::Current().Stopped(*this);
  playing_ = false;
  if (clip_.IsNone()) return;
  playing_ = true;
  startedAt_ = Time::RealTimeSinceStart();
  AudioSystem::Current().Started(*this);
}

void AudioSource::Stop() {
  if (!playing_) return;
  playing_ = false;
  AudioSystem::Current().Stopped(*this);
}

bool AudioSource::IsPlaying() const {
  if (!playing_) return false;
  // A loop counts as playing until stopped, provided its file exists.
  return loop_ ? clip_.Exists() : Time::RealTimeSinceStart() - startedAt_ < clip_.seconds;
}

float AudioSource::Loudness() const { return volume_ * (group_ ? group_->Gain() : 1.0f); }

void AudioSource::OnEnable() {
  if (playOnStart_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine

// AudioSource plays one clip at a time through an output group of a mixer: with a volume
// (0..1), looping or once, started by Play (or by itself whenever it becomes enabled, when set
// to play on start) and ended by Stop, by the clip's end, by being disabled or destroyed. Sound
// runs in real time, so the time scale does not touch it. Main thread only; owned by its
// SceneObject (the group belongs to its mixer).
#pragma once

#include "engine/Behaviour.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioMixerGroup;

class AudioSource : public Behaviour {
 public:
  const AudioClip& Clip() const { return clip_; }
  void SetClip(AudioClip clip) { clip_ = std::move(clip); }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float Volume() const { return volume_; }
  // Clamped to 0..1.
  void SetVolume(float volume);
  bool PlayOnStart() const { return playOnStart_; }
  void SetPlayOnStart(bool on) { playOnStart_ = on; }
  AudioMixerGroup* OutputGroup() const { return group_; }
  void SetOutputGroup(AudioMixerGroup* group) { group_ = group; }

  // Starts the clip from its beginning (a clip that is none plays nothing).
  void Play();
  void Stop();
  bool IsPlaying() const;
  // The volume times the gain of the output group and those above it.
  float Loudness() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioClip clip_;
  bool loop_ = false;
  float volume_ = 1;
  bool playOnStart_ = false;
  AudioMixerGroup* group_ = nullptr;
  bool playing_ = false;
  double startedAt_ = 0;  // real seconds since the engine started
};

}  // namespace engine

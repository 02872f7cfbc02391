// AudioMixer is a tree of groups that sources play through; a group's volume may be an exposed
// parameter in decibels (0 dB: as is, -80 dB: silent), and a source's loudness is its own volume
// times the gain of its group and of every group above. A mixer is a document under the Audio
// folder ("Mixers/Main" is assets/Audio/Mixers/Main.json):
//   {"groups": [{"name": "Master"},
//               {"name": "Music", "parent": "Master", "volume": "musicvol"},
//               {"name": "Sound", "parent": "Master", "volume": "soundvol"}]}
// Every exposed parameter starts at 0 dB. Main thread only; the engine's AudioSystem owns the
// mixers it loaded, and each mixer its groups, for the engine's life.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  const std::string& Name() const { return name_; }
  AudioMixer& Mixer() const { return mixer_; }
  AudioMixerGroup* Parent() const { return parent_; }
  // The linear gain of this group and those above it.
  float Gain() const;

 private:
  friend class AudioMixer;
  AudioMixerGroup(AudioMixer& mixer, std::string name) : mixer_(mixer), name_(std::move(name)) {}
  AudioMixer& mixer_;
  std::string name_;
  AudioMixerGroup* parent_ = nullptr;
  std::string parameter_;  // "" when the volume is not exposed
};

class AudioMixer {
 public:
  // Reads a mixer document; throws std::runtime_error naming `name` and what is wrong.
  static std::unique_ptr<AudioMixer> Parse(std::string name, std::string_view json);

  const std::string& Name() const { return name_; }
  AudioMixerGroup* FindGroup(std::string_view name) const;
  // False when the mixer exposes no such parameter.
  bool SetFloat(std::string_view parameter, float decibels);
  bool GetFloat(std::string_view parameter, float& decibels) const;

  // 10^(dB/20); silent at -80 dB and below.
  static float GainOf(float decibels);

 private:
  explicit AudioMixer(std::string name) : name_(std::move(name)) {}
  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, float, std::less<>> parameters_;
  friend class AudioMixerGroup;
};

}  // namespace engine

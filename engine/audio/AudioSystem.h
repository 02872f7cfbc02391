// AudioSystem is the engine's sound: it loads clips and mixers by resource path (and keeps
// them), records every play for tests, and keeps the output in step with the sources: once a
// frame (render phase) every voice gets its source's current loudness, and voices of sources
// that stopped end. Without an output (headless) nothing is heard; the record is the same.
// Main thread only; the engine owns it (Engine::Extension); it owns the mixers, not the output.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FrameSystem.h"
#include "engine/Ref.h"
#include "engine/TextHash.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioSource;
class Engine;

// Where sound is heard: the window's audio device. Called on the main thread.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Start(uint64_t voice, const AudioClip& clip, bool loop, float gain) = 0;
  virtual void SetGain(uint64_t voice, float gain) = 0;
  virtual void Stop(uint64_t voice) = 0;
};

struct PlayRecord {
  std::string clip;
  std::string group;  // "" without an output group
  float volume = 1;
  bool loop = false;
  double at = 0;  // real seconds since the engine started
};

class AudioSystem : public FrameSystem {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem& Current();

  const AudioClip& LoadClip(std::string_view path);
  // Has every clip's header read ahead on a loading worker, for the clips a scene loads next.
  void ReadClipsAhead();
  // The mixer document at `path` under the Audio folder; none (logged) when missing or bad.
  AudioMixer* LoadMixer(std::string_view path);

  // `output` (may be none) must outlive its use here or be replaced first.
  void SetOutput(AudioOutput* output);
  const std::vector<PlayRecord>& Played() const { return played_; }

  // Called by the sources.
  void Started(AudioSource& source);
  void Stopped(AudioSource& source);

  void Step() override;

 private:
  struct Voice {
    uint64_t id;
    Ref<AudioSource> source;
  };

  Engine& engine_;
  AudioOutput* output_ = nullptr;
  TextMap<AudioClip> clips_;  // looked up for every clip a document sets
  std::map<std::string, std::unique_ptr<AudioMixer>, std::less<>> mixers_;
  std::set<std::string> reportedMissing_;
  std::vector<PlayRecord> played_;
  std::vector<Voice> voices_;
  uint64_t nextVoice_ = 1;
};

}  // namespace engine

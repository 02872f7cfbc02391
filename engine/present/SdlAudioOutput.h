// SdlAudioOutput plays the engine's voices on the default audio device through SDL: each clip's
// WAV is read once and converted to the device's format, and the device's thread mixes every
// playing voice at its gain. When no device can be opened it logs one line and stays silent.
// Voices are started, changed and stopped on the main thread; the mixing runs on SDL's audio
// thread under the device lock. It owns the device and the converted sounds.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"

namespace engine {

class SdlAudioOutput : public AudioOutput {
 public:
  SdlAudioOutput();
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  bool Open() const { return device_ != 0; }

  void Start(uint64_t voice, const AudioClip& clip, bool loop, float gain) override;
  void SetGain(uint64_t voice, float gain) override;
  void Stop(uint64_t voice) override;

 private:
  struct Voice {
    uint64_t id;
    std::shared_ptr<const std::vector<float>> samples;  // interleaved stereo
    size_t at = 0;
    bool loop = false;
    float gain = 1;
  };
  static void Mix(void* self, uint8_t* stream, int bytes);
  std::shared_ptr<const std::vector<float>> Samples(const AudioClip& clip);

  uint32_t device_ = 0;
  int rate_ = 0;
  std::map<std::string, std::shared_ptr<const std::vector<float>>> sounds_;
  std::vector<Voice> voices_;  // guarded by the device lock
};

}  // namespace engine

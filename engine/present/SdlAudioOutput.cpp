/*
 * Shares a list of voices between the main thread, which changes it under the device lock, and
 * SDL's audio thread, which calls Mix with that lock held. Sounds are loaded and converted before
 * the lock is taken, so reading a file does not hold up the mixing. A `device_` of 0 turns Start,
 * SetGain and Stop into no-ops.
 */
#include "engine/present/SdlAudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/Log.h"

namespace engine {

SdlAudioOutput::SdlAudioOutput() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No sound: ") + SDL_GetError());
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioOutput::Mix;
  want.userdata = this;
  // No changes are allowed, so SDL converts for the hardware itself and Mix can rely on stereo
  // floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Log::Warning(std::string("No sound: ") + SDL_GetError());
    return;
  }
  rate_ = have.freq;
  // SDL opens a device paused; the callback begins only now, after `rate_` is set.
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const std::vector<float>> SdlAudioOutput::Samples(const AudioClip& clip) {
  if (auto it = sounds_.find(clip.file); it != sounds_.end()) return it->second;
  std::shared_ptr<const std::vector<float>> result;
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(clip.file.c_str(), &spec, &buffer, &length)) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, rate_) >=
        0) {
      // SDL converts in place, so the buffer must hold the largest stage: 1000 bytes of 16-bit
      // mono become 4000 as float stereo at the same rate.
      std::vector<Uint8> work(static_cast<size_t>(length) * std::max(cvt.len_mult, 1));
      std::memcpy(work.data(), buffer, length);
      cvt.buf = work.data();
      cvt.len = static_cast<int>(length);
      if (SDL_ConvertAudio(&cvt) == 0) {
        auto samples = std::make_shared<std::vector<float>>(cvt.len_cvt / sizeof(float));
        std::memcpy(samples->data(), work.data(), samples->size() * sizeof(float));
        result = std::move(samples);
      }
    }
    SDL_FreeWAV(buffer);
  }
  if (!result) Log::Error("The audio clip " + clip.file + " cannot be played: " + SDL_GetError());
  // A failure is stored too, as null, so a bad clip is read and logged once.
  sounds_.emplace(clip.file, result);
  return result;
}

void SdlAudioOutput::Start(uint64_t voice, const AudioClip& clip, bool loop, float gain) {
  if (device_ == 0) return;
  auto samples = Samples(clip);
  if (!samples || samples->empty()) return;
  SDL_LockAudioDevice(device_);
  voices_.push_back(Voice{voice, std::move(samples), 0, loop, gain});
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::SetGain(uint64_t voice, float gain) {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  for (auto& v : voices_) {
    if (v.id == voice) v.gain = gain;
  }
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::Stop(uint64_t voice) {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::Mix(void* self, uint8_t* stream, int bytes) {
  auto& out = *static_cast<SdlAudioOutput*>(self);
  auto* mix = reinterpret_cast<float*>(stream);
  size_t n = static_cast<size_t>(bytes) / sizeof(float);
  std::fill(mix, mix + n, 0.0f);
  for (auto& v : out.voices_) {
    const std::vector<float>& s = *v.samples;
    // A voice that does not loop adds nothing after its last sample and stays listed until Stop.
    for (size_t i = 0; i < n && v.at < s.size(); ++i) {
      mix[i] += s[v.at++] * v.gain;
      // Wrapping inside the loop lets a sound repeat within one buffer without a gap.
      if (v.at >= s.size() && v.loop) v.at = 0;
    }
  }
  // Sums can leave the range: two voices at 0.8 give 1.6, cut to 1.
  for (size_t i = 0; i < n; ++i) mix[i] = std::clamp(mix[i], -1.0f, 1.0f);
}

}  // namespace engine

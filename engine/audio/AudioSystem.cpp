#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"

namespace engine {
namespace {

uint32_t LittleEndian(const std::string& b, size_t at, size_t bytes) {
  uint32_t v = 0;
  for (size_t i = bytes; i-- > 0;) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

// The bytes read first of a clip: enough for the chunk headers before the sound of a usual WAV.
constexpr size_t kWavHeadBytes = 512;

// The length of a RIFF WAV's sound in seconds, from the first bytes `b` of a file of `size`
// bytes; negative when the file is no WAV, none when its chunk headers reach past `b`.
std::optional<double> WavSeconds(const std::string& b, size_t size) {
  if (size < 12) return -1;
  if (b.size() < 12) return std::nullopt;
  if (b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return -1;
  uint32_t byteRate = 0;
  for (size_t at = 12; at + 8 <= size;) {
    if (at + 8 > b.size()) return std::nullopt;
    uint32_t chunk = LittleEndian(b, at + 4, 4);
    if (b.compare(at, 4, "fmt ") == 0 && at + 20 <= size) {
      if (at + 20 > b.size()) return std::nullopt;
      byteRate = LittleEndian(b, at + 16, 4);
    }
    if (b.compare(at, 4, "data") == 0) {
      if (byteRate == 0) return -1;
      size_t available = std::min<size_t>(chunk, size - at - 8);
      return static_cast<double>(available) / byteRate;
    }
    at += 8 + chunk + (chunk & 1);
  }
  return -1;
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
  engine_.AddSystem(FramePhase::Render, *this);
}

AudioSystem::~AudioSystem() {
  SetOutput(nullptr);
  engine_.RemoveSystem(*this);
}

AudioSystem& AudioSystem::Current() { return Engine::Current().Extension<AudioSystem>(); }

const AudioClip& AudioSystem::LoadClip(std::string_view path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  AudioClip clip;
  clip.name = std::string(path);
  // Only the length is needed here: the sound output reads the clip itself when it plays it.
  std::string file;
  std::optional<double> seconds = -1;
  if (!path.empty()) {
    const Resources& resources = engine_.GetResources();
    size_t size = 0;
    const std::string head =
        resources.LoadHead("Audio/" + clip.name, ".wav", kWavHeadBytes, file, size);
    if (!file.empty()) seconds = WavSeconds(head, size);
    if (!seconds) {  // the chunks before the sound reach past the head: the whole file tells
      const std::string bytes = resources.LoadBytes("Audio/" + clip.name, {".wav"}, &file);
      seconds = file.empty() ? -1 : WavSeconds(bytes, bytes.size()).value_or(-1);
    }
  }
  if (*seconds >= 0) {
    clip.file = std::move(file);
    clip.seconds = *seconds;
  } else if (!file.empty()) {
    Log::Error("The audio clip " + file + " is no WAV sound.");
  }
  return clips_.emplace(clip.name, std::move(clip)).first->second;
}

void AudioSystem::ReadClipsAhead() {
  // The clips are used as they come: nothing waits for the reading.
  engine_.GetResources().ReadHeadsAhead("Audio", kWavHeadBytes);
}

AudioMixer* AudioSystem::LoadMixer(std::string_view path) {
  if (auto it = mixers_.find(path); it != mixers_.end()) return it->second.get();
  std::unique_ptr<AudioMixer> mixer;
  std::string name(path);
  std::string text = engine_.GetResources().LoadText("Audio/" + name);
  if (text.empty()) {
    Log::Error("There is no audio mixer at Audio/" + name + ".json.");
  } else {
    try {
      mixer = AudioMixer::Parse(name, text);
    } catch (const std::exception& e) {
      Log::Error(e.what());
    }
  }
  return mixers_.emplace(name, std::move(mixer)).first->second.get();
}

void AudioSystem::SetOutput(AudioOutput* output) {
  if (output_) {
    for (auto& v : voices_) output_->Stop(v.id);
  }
  voices_.clear();
  output_ = output;
}

void AudioSystem::Started(AudioSource& source) {
  const AudioClip& clip = source.Clip();
  auto* group = source.OutputGroup();
  played_.push_back(PlayRecord{clip.name, group ? group->Name() : "", source.Volume(),
                               source.Loop(), Time::RealTimeSinceStart()});
  if (!clip.Exists()) {
    if (reportedMissing_.insert(clip.name).second) {
      Log::Warning("The audio clip Audio/" + clip.name + ".wav is missing; it plays as silence.");
    }
    return;
  }
  if (!output_) return;
  uint64_t id = nextVoice_++;
  output_->Start(id, clip, source.Loop(), source.Loudness());
  voices_.push_back(Voice{id, Ref<AudioSource>(source)});
}

void AudioSystem::Stopped(AudioSource& source) {
  std::erase_if(voices_, [&](Voice& v) {
    if (v.source.Get() != &source) return false;
    if (output_) output_->Stop(v.id);
    return true;
  });
}

void AudioSystem::Step() {
  std::erase_if(voices_, [&](Voice& v) {
    AudioSource* source = v.source.Get();
    if (source && source->IsPlaying()) {
      output_->SetGain(v.id, source->Loudness());
      return false;
    }
    output_->Stop(v.id);
    return true;
  });
}

}  // namespace engine

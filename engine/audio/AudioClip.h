// AudioClip is a sound by resource path: "Music/town" is assets/Audio/Music/town.wav. It knows
// its length (from the WAV header); a clip whose file is missing or no WAV keeps its name, lasts
// 0 s and plays as silence (the first play logs one line). The empty clip is none. Plain value;
// main thread (loading reads the resources).
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct AudioClip {
  std::string name;  // the resource path; empty for none
  std::string file;  // the WAV, "" when missing
  double seconds = 0;

  // The clip at `path` under the Audio folder of the resources (cached per engine).
  static AudioClip Load(std::string_view path);
  bool IsNone() const { return name.empty(); }
  bool Exists() const { return !file.empty(); }
  friend bool operator==(const AudioClip& a, const AudioClip& b) { return a.name == b.name; }
};

}  // namespace engine

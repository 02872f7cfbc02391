// A WAV file for tests of sound: the engine reads a clip's length from its header. A pure
// function, for any thread; the caller owns the bytes it gives.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// A mono 8-bit WAV of `seconds` at 8000 samples a second.
inline std::string Wav(double seconds) {
  auto le = [](uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>(v >> (8 * i) & 0xFF);
    return s;
  };
  uint32_t n = static_cast<uint32_t>(seconds * 8000);
  std::string fmt = le(1, 2) + le(1, 2) + le(8000, 4) + le(8000, 4) + le(1, 2) + le(8, 2);
  return "RIFF" + le(4 + 8 + 16 + 8 + n, 4) + "WAVE" + "fmt " + le(16, 4) + fmt + "data" +
         le(n, 4) + std::string(n, '\x80');
}

}  // namespace testsupport

/*
 * Converts between float channels and hex codes with two digits per channel. Parsing accepts
 * either letter case, while writing uses upper case and includes alpha, so "#ff8000" comes back as
 * "#FF8000FF".
 */
#include "engine/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int Byte(float channel) {
  // Clamping keeps both hex digits within the table; 0.5 gives 127.5, which rounds to 128 and is
  // written as 80.
  return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view code) {
  if (!code.empty() && code.front() == '#') code.remove_prefix(1);
  if (code.size() != 6 && code.size() != 8) return std::nullopt;
  // Alpha starts at 255, so a six-digit code is opaque.
  int bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < code.size() / 2; ++i) {
    int hi = HexDigit(code[2 * i]), lo = HexDigit(code[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i] = hi * 16 + lo;
  }
  return Bytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::string Color::ToCode() const {
  static const char* digits = "0123456789ABCDEF";
  std::string code = "#";
  for (float c : {r, g, b, a}) {
    int v = Byte(c);
    code += digits[v / 16];
    code += digits[v % 16];
  }
  return code;
}

}  // namespace engine

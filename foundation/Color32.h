// Color32 is a colour of four 8-bit channels, as colour codes give it; it converts to the
// engine's colour wherever one is wanted. Plain value; any thread may use it.
#pragma once

#include <cstdint>

#include "engine/Color.h"

namespace Tarvo::TarvoLibs::Utils {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;

  operator engine::Color() const { return engine::Color::Bytes(r, g, b, a); }
  friend bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace Tarvo::TarvoLibs::Utils

// Conversions of the JSON values that content records hold as tokens (a condition's or a
// change's `value`) to what their use needs. Stateless: any thread may call them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "json/Value.h"

namespace game {

class ContentValue {
 public:
  // A text as it stands, a number as its invariant decimal text; none for any other value.
  static std::optional<std::string> Text(const json::Value& value);
  // A number without a fraction, or a text of decimal digits (with an optional minus sign), as a
  // 32-bit integer; none for a fraction, any other text or value, and what does not fit.
  static std::optional<int> Integer(const json::Value& value);
  // A sum or difference taken in 64 bits, brought back into a 32-bit integer at its ends.
  static int Saturated(std::int64_t value);
};

}  // namespace game

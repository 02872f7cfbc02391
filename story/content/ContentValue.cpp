/*
 * Turns loosely typed JSON values into the text or 32-bit integer a caller needs, and answers none
 * rather than raising when the value has no such form.
 */
#include "story/content/ContentValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

namespace game {

std::optional<std::string> ContentValue::Text(const json::Value& value) {
  if (value.is_string()) return std::string(value.get_string());
  if (value.is_int64()) return std::to_string(value.get_int64());
  if (value.is_uint64()) return std::to_string(value.get_uint64());
  // to_chars writes the shortest text that reads back as the same double, so 2.5 gives "2.5" and
  // 3.0 gives "3"; 32 characters are enough for that form.
  if (value.is_double()) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.get_double()).ptr;
    return std::string(buffer, end);
  }
  return std::nullopt;
}

int ContentValue::Saturated(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

std::optional<int> ContentValue::Integer(const json::Value& value) {
  if (value.is_int64()) {
    const std::int64_t number = value.get_int64();
    if (std::in_range<int>(number)) return static_cast<int>(number);
  } else if (value.is_uint64()) {
    const std::uint64_t number = value.get_uint64();
    if (std::in_range<int>(number)) return static_cast<int>(number);
  } else if (value.is_double()) {
    const double number = value.get_double();
    // NaN fails the first test because it equals nothing. Infinity and 3e9 fail the range tests,
    // which must come before the cast: converting an out-of-range double to int is undefined.
    if (std::trunc(number) == number && number >= std::numeric_limits<int>::min() &&
        number <= std::numeric_limits<int>::max()) {
      return static_cast<int>(number);
    }
  } else if (value.is_string()) {
    const std::string_view text = value.get_string();
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars stops at the first character it cannot use, so "12a" is refused by the end check;
    // a leading plus sign or space fails at once.
    if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return number;
  }
  return std::nullopt;
}

}  // namespace game

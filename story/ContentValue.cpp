/*
 * Turns a JSON string or number into text; booleans, null, arrays and objects give nullopt, which
 * differs from an empty string.
 */
#include "story/ContentValue.h"

#include <charconv>

namespace game {

std::optional<std::string> ContentValue::Text(const json::Value& value) {
  if (value.is_string()) return std::string(value.get_string());
  if (value.is_int64()) return std::to_string(value.get_int64());
  if (value.is_uint64()) return std::to_string(value.get_uint64());
  if (value.is_double()) {
    // to_chars writes the shortest text that reads back as the same double, so 1.0 becomes 1; at
    // most 24 characters are needed.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.get_double()).ptr;
    return std::string(buffer, end);
  }
  return std::nullopt;
}

}  // namespace game

// A date and time with its offset from UTC, as the backend's models carry it. The JSON binding
// reads and writes it as an ISO 8601 text; `ToString` follows the date-time patterns of
// DateTimeFormat. A plain value: any thread may use it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "backend/runtime/DateTimeFormat.h"
#include "json/Codec.h"
#include "json/Error.h"

namespace backend::runtime {

struct DateTimeOffset {
  // The instant, in UTC; 0001-01-01T00:00:00Z by default, as the backend's models expect.
  SysTicks utc{std::chrono::sys_days(std::chrono::year(1) / 1 / 1)};
  std::chrono::minutes offset{0};

  // "2024-03-01T10:20:30.5+02:00", "...Z", or a date-time without a zone (taken as UTC); a
  // date alone is its midnight. FormatError for any other text.
  static DateTimeOffset Parse(std::string_view text);
  // The text of `pattern` ("o" when empty).
  std::string ToString(std::string_view pattern = "o") const;

  bool operator==(const DateTimeOffset&) const = default;
};

}  // namespace backend::runtime

template <>
struct json::Codec<backend::runtime::DateTimeOffset> {
  static json::Value ToJson(const backend::runtime::DateTimeOffset& d) {
    return json::Value(d.ToString());
  }
  static backend::runtime::DateTimeOffset FromJson(const json::Value& v);
};

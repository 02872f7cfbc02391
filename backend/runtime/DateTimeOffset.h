// A date and time with its offset from UTC, as the backend's models carry it, and the formatting of
// date-times by .NET-style patterns ("o" is the ISO 8601 round-trip form with seven fractional
// digits; the custom letters yyyy, yy, MM, M, dd, d, HH, H, hh, h, mm, m, ss, s, f to fffffff, tt,
// K, z, zz and zzz, quoted literals and "\" escapes). The JSON binding reads and writes it as an
// ISO 8601 text. Plain values: any thread may use them.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "json/Codec.h"
#include "json/Error.h"

namespace backend::runtime {

using SysNanoseconds = std::chrono::sys_time<std::chrono::nanoseconds>;

struct DateTimeOffset {
  // The instant, in UTC.
  SysNanoseconds utc{};
  std::chrono::minutes offset{0};

  // "2024-03-01T10:20:30.5+02:00", "...Z", or a date-time without a zone (taken as UTC); a
  // date alone is its midnight. FormatError for any other text.
  static DateTimeOffset Parse(std::string_view text);
  // The text of `pattern` ("o" when empty).
  std::string ToString(std::string_view pattern = "o") const;

  bool operator==(const DateTimeOffset&) const = default;
};

class DateTimeFormat {
 public:
  // `local` is the wall-clock time; `offset` none means a UTC time ("Z" for K).
  static std::string Format(SysNanoseconds local, std::optional<std::chrono::minutes> offset,
                            std::string_view pattern);
  // A UTC instant, as a date-time of UTC kind.
  static std::string FormatUtc(SysNanoseconds utc, std::string_view pattern) {
    return Format(utc, std::nullopt, pattern);
  }
};

}  // namespace backend::runtime

template <>
struct json::Codec<backend::runtime::DateTimeOffset> {
  static json::Value ToJson(const backend::runtime::DateTimeOffset& d) {
    return json::Value(d.ToString());
  }
  static backend::runtime::DateTimeOffset FromJson(const json::Value& v);
};

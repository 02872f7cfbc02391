// Formats date-times by .NET-style patterns: "o" is the ISO 8601 round-trip form with seven
// fractional digits and the zone ("Z" for UTC, else the offset); the custom letters are yyyy, yy,
// MM, M, dd, d, HH, H, hh, h, mm, m, ss, s, f to fffffff, tt, K, z, zz and zzz, with quoted
// literals and "\\" escapes; other characters stand for themselves. Stateless: any thread may call
// it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace backend::runtime {

// 100-nanosecond ticks: the precision of the wire texts, and a range that covers years 1 to 9999.
using Ticks = std::chrono::duration<long long, std::ratio<1, 10000000>>;
using SysTicks = std::chrono::sys_time<Ticks>;

class DateTimeFormat {
 public:
  // `local` is the wall-clock time; `offset` none means a UTC time ("Z" for K).
  static std::string Format(SysTicks local, std::optional<std::chrono::minutes> offset,
                            std::string_view pattern);
  // A UTC instant, as a date-time of UTC kind.
  static std::string FormatUtc(SysTicks utc, std::string_view pattern) {
    return Format(utc, std::nullopt, pattern);
  }
};

}  // namespace backend::runtime

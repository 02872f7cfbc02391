/*
 * Writes a date-time as text by walking a pattern from left to right. Format splits the wall-clock
 * time into a calendar day and a time of day, then handles the pattern one run of equal characters
 * at a time, where the run's length selects the width or style. Digits pads the numbers and Offset
 * writes the zone. Cases that do not consume a whole run set the step themselves.
 */
#include "backend/runtime/DateTimeFormat.h"

#include <string>

namespace backend::runtime {
namespace {

using namespace std::chrono;

// Zeros are added up to the width but digits are never cut: 7 at width 2 gives "07", 2024 at width
// 2 stays "2024". The sign comes in front of the padding and is not counted.
std::string Digits(long long value, int width) {
  std::string s = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
  return value < 0 ? "-" + s : s;
}

// Forms 1 and 2 give hours only and form 3 adds minutes: 330 minutes become "+5", "+05" and
// "+05:30". The sign is taken from the total first, so -30 gives "-00:30".
std::string Offset(minutes offset, int form) {
  long long total = offset.count();
  char sign = total < 0 ? '-' : '+';
  total = total < 0 ? -total : total;
  if (form == 1) return sign + std::to_string(total / 60);
  if (form == 2) return sign + Digits(total / 60, 2);
  return sign + Digits(total / 60, 2) + ":" + Digits(total % 60, 2);
}

size_t RunLength(std::string_view p, size_t i) {
  size_t n = 1;
  while (i + n < p.size() && p[i + n] == p[i]) ++n;
  return n;
}

}  // namespace

std::string DateTimeFormat::Format(SysTicks local, std::optional<minutes> offset,
                                   std::string_view pattern) {
  if (pattern.empty() || pattern == "o" || pattern == "O") {
    pattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
  }
  // Rounding down, not toward zero, keeps the time of day non-negative before 1970: one hour
  // before the epoch is 23:00 on the previous day.
  const auto day = floor<days>(local);
  const year_month_day ymd(day);
  const hh_mm_ss<Ticks> time(local - day);
  const long long ticks = time.subseconds().count();
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    size_t n = RunLength(pattern, i);
    switch (c) {
      case 'y':
        out += n <= 2 ? Digits(static_cast<int>(ymd.year()) % 100, n == 1 ? 1 : 2)
                      : Digits(static_cast<int>(ymd.year()), static_cast<int>(n));
        break;
      case 'M':
        out += Digits(static_cast<unsigned>(ymd.month()), n >= 2 ? 2 : 1);
        break;
      case 'd':
        out += Digits(static_cast<unsigned>(ymd.day()), n >= 2 ? 2 : 1);
        break;
      case 'H':
        out += Digits(time.hours().count(), n >= 2 ? 2 : 1);
        break;
      case 'h': {
        // Midnight and noon both leave 0 here and are written as 12, while 13 becomes 1.
        long long h12 = time.hours().count() % 12;
        out += Digits(h12 == 0 ? 12 : h12, n >= 2 ? 2 : 1);
        break;
      }
      case 'm':
        out += Digits(time.minutes().count(), n >= 2 ? 2 : 1);
        break;
      case 's':
        out += Digits(time.seconds().count(), n >= 2 ? 2 : 1);
        break;
      case 'f': {
        // Padding to seven digits before cutting keeps the leading zeros: 12000 ticks are
        // "0012000", so "fff" gives "001". The fraction is truncated, not rounded.
        std::string all = Digits(ticks, 7);
        out += all.substr(0, std::min<size_t>(n, 7));
        break;
      }
      case 't':
        out += time.hours().count() < 12 ? (n == 1 ? "A" : "AM") : (n == 1 ? "P" : "PM");
        break;
      case 'K':
        out += offset ? Offset(*offset, 3) : "Z";
        // Each K stands alone, so a run of them repeats the zone.
        n = 1;
        break;
      case 'z':
        out += Offset(offset.value_or(minutes(0)), static_cast<int>(std::min<size_t>(n, 3)));
        break;
      case '\'':
      case '"': {
        size_t end = pattern.find(c, i + 1);
        // An unclosed quote takes the rest of the pattern as literal text. The step then passes
        // the end by one, which the loop condition tolerates.
        if (end == std::string_view::npos) end = pattern.size();
        out += pattern.substr(i + 1, end - i - 1);
        n = end - i + 1;
        break;
      }
      case '\\':
        if (i + 1 < pattern.size()) out += pattern[i + 1];
        n = 2;
        break;
      default:
        out += c;
        n = 1;
    }
    i += n;
  }
  return out;
}

}  // namespace backend::runtime

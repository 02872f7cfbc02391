/*
 * Gives the time straight from the system or, when virtual, from a stored start plus the seconds
 * added by Advance; local time is that instant plus an offset. Set turns any clock virtual, and
 * nothing here turns it back. Parse and FormatUtc convert between instants and text without
 * touching a clock's state.
 */
#include "engine/WallClock.h"

#include <cctype>
#include <charconv>
#include <ctime>

namespace engine {
namespace {

using namespace std::chrono;

minutes SystemOffset() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return duration_cast<minutes>(seconds(local.tm_gmtoff));
}

// Reads `digits` decimal digits at `pos`.
bool Number(std::string_view s, size_t& pos, size_t digits, int& out) {
  // The digits are all checked before converting, so a failure leaves pos and out as they were.
  if (pos + digits > s.size()) return false;
  for (size_t i = pos; i < pos + digits; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  std::from_chars(s.data() + pos, s.data() + pos + digits, out);
  pos += digits;
  return true;
}

bool Expect(std::string_view s, size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

WallClock::WallClock(bool isVirtual) : virtual_(isVirtual) {
  utc_ = system_clock::now();
  offset_ = SystemOffset();
}

WallClock::TimePoint WallClock::UtcNow() const {
  if (!virtual_) return system_clock::now();
  // Rounds the total once to clock ticks; rounding every frame's share would let small errors pile
  // up.
  return utc_ + round<system_clock::duration>(duration<double>(advanced_));
}

WallClock::TimePoint WallClock::LocalNow() const { return UtcNow() + UtcOffset(); }

// A real clock asks again on each call, so a daylight-saving change during the run is followed; a
// virtual one keeps its offset.
minutes WallClock::UtcOffset() const { return virtual_ ? offset_ : SystemOffset(); }

void WallClock::Set(TimePoint utc, minutes offset) {
  virtual_ = true;
  utc_ = utc;
  advanced_ = 0;
  offset_ = offset;
}

void WallClock::Advance(double seconds) {
  // Zero and negative durations are dropped, so a virtual clock does not run backwards here.
  if (virtual_ && seconds > 0) advanced_ += seconds;
}

std::optional<WallClock::Instant> WallClock::Parse(std::string_view s) {
  size_t pos = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  if (!Number(s, pos, 4, y) || !Expect(s, pos, '-') || !Number(s, pos, 2, mo) ||
      !Expect(s, pos, '-') || !Number(s, pos, 2, d)) {
    return std::nullopt;
  }
  system_clock::duration fraction{0};
  if (pos < s.size()) {
    if (s[pos] != 'T' && s[pos] != ' ') return std::nullopt;
    ++pos;
    if (!Number(s, pos, 2, h) || !Expect(s, pos, ':') || !Number(s, pos, 2, mi))
      return std::nullopt;
    if (pos < s.size() && s[pos] == ':') {
      ++pos;
      if (!Number(s, pos, 2, sec)) return std::nullopt;
      if (pos < s.size() && s[pos] == '.') {
        size_t start = ++pos;
        while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) ++pos;
        if (pos == start) return std::nullopt;
        double f = 0;
        // Starts at the dot, so ".25" is read as 0.25.
        std::from_chars(s.data() + start - 1, s.data() + pos, f);
        fraction = duration_cast<system_clock::duration>(duration<double>(f));
      }
    }
  }
  minutes offset{0};
  if (pos < s.size()) {
    if (s[pos] == 'Z') {
      ++pos;
    } else if (s[pos] == '+' || s[pos] == '-') {
      int sign = s[pos++] == '-' ? -1 : 1, oh, om;
      if (!Number(s, pos, 2, oh) || !Expect(s, pos, ':') || !Number(s, pos, 2, om)) {
        return std::nullopt;
      }
      offset = minutes(sign * (oh * 60 + om));
    } else {
      return std::nullopt;
    }
  }
  if (pos != s.size()) return std::nullopt;
  year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
  // ok() refuses days the calendar lacks, such as 30 February; a leap second written as 60 is
  // refused too.
  if (!date.ok() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
  TimePoint local = sys_days(date) + hours(h) + minutes(mi) + seconds(sec) + fraction;
  // The text gives local time, so the offset is taken off: 15:00 at +03:00 has offset 180 and
  // becomes 12:00 UTC.
  return Instant{local - offset, offset};
}

std::string WallClock::FormatUtc(TimePoint utc) {
  // floor goes to the earlier day where a cast would go towards zero, so instants before 1970 also
  // get a time of day that is not negative.
  auto day = floor<days>(utc);
  year_month_day date(day);
  hh_mm_ss clock(floor<seconds>(utc - day));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(date.year()),
                unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                int(clock.minutes().count()), int(clock.seconds().count()));
  return buffer;
}

}  // namespace engine

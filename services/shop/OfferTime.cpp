/*
 * Converts sale end times to and from text, with the day before the month in both directions, so
 * what Format writes Parse reads back to the whole second.
 */
#include "services/shop/OfferTime.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Engine.h"

namespace game {

using namespace std::chrono;

OfferTime::TimePoint OfferTime::Smallest() { return sys_days(std::chrono::year(1) / 1 / 1); }

OfferTime::TimePoint OfferTime::Now() {
  return time_point_cast<microseconds>(engine::Engine::Current().Wall().LocalNow());
}

OfferTime::TimePoint OfferTime::Parse(const std::string& text) {
  int y = 0, d = 0, m = 0, hh = 0, mm = 0, ss = 0, used = 0;
  // sscanf accepts short numbers and leading spaces, so the length, the consumed count and the
  // separator positions are checked as well. "2024-31-12 08:05:09" is 31 December.
  if (text.size() != 19 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &d, &m, &hh, &mm, &ss, &used) !=
          6 ||
      used != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ') {
    // Year 1 lies far in the past, so a caller comparing it with now sees a window that has ended.
    return Smallest();
  }
  const year_month_day date{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)),
                            std::chrono::day(static_cast<unsigned>(d))};
  // Rejects dates the calendar lacks, such as 30 February.
  if (!date.ok() || hh < 0 || hh > 23 || mm < 0 || mm > 59 || ss < 0 || ss > 59) {
    return Smallest();
  }
  return sys_days(date) + hours(hh) + minutes(mm) + seconds(ss);
}

std::string OfferTime::Format(system_clock::time_point time) {
  // Rounds down, not toward zero, so the clock part is never negative, even before 1970.
  const auto day = floor<days>(time);
  const year_month_day date(day);
  const hh_mm_ss clock(floor<seconds>(time - day));
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.day()), static_cast<unsigned>(date.month()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

std::string OfferTime::FormatLeft(microseconds left) {
  // 90061 seconds, a day and 01:01:01, gives "01:01:01"; minus 5 seconds gives "00:00:05".
  const long long total = std::llabs(duration_cast<seconds>(left).count());
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600 % 24, total / 60 % 60,
                total % 60);
  return text;
}

}  // namespace game

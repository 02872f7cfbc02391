// OfferTime reads and writes the sale window's stored end time, a local date and time in the
// fixed form "yyyy-dd-MM HH:mm:ss" (MyConstants::ADDPOPUPOFFER_DATETIMEFORMAT: year, day, month),
// and writes the time left of a sale as "hh:mm:ss". Times are local times read as UTC, as the
// engine's wall clock gives them, counted in microseconds so that the smallest date (year 1)
// fits. Now reads the running engine's clock (main thread); the rest are plain functions.
#pragma once

#include <chrono>
#include <string>

namespace game {

class OfferTime {
 public:
  using TimePoint = std::chrono::sys_time<std::chrono::microseconds>;

  // The time a text of the fixed form names, or the smallest date when it names none.
  static TimePoint Parse(const std::string& text);
  static std::string Format(std::chrono::system_clock::time_point time);
  // The hours (days left out), minutes and seconds of `left`, two digits each, without a sign.
  static std::string FormatLeft(std::chrono::microseconds left);
  // The local time now.
  static TimePoint Now();
  // The smallest date (0001-01-01 00:00:00).
  static TimePoint Smallest();
};

}  // namespace game

// OfferTime reads and writes the sale window's stored end time, a local date and time in the
// fixed form "yyyy-dd-MM HH:mm:ss" (MyConstants::ADDPOPUPOFFER_DATETIMEFORMAT: year, day, month),
// and writes the time left of a sale as "hh:mm:ss". Times are local times read as UTC, as the
// engine's wall clock gives them. Plain functions; any thread.
#pragma once

#include <chrono>
#include <string>

namespace game {

class OfferTime {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // The time a text of the fixed form names, or the smallest date when it names none.
  static TimePoint Parse(const std::string& text);
  static std::string Format(TimePoint time);
  // The hours (days left out), minutes and seconds of `left`, two digits each, without a sign.
  static std::string FormatLeft(std::chrono::system_clock::duration left);
  // The smallest date (0001-01-01 00:00:00).
  static TimePoint Smallest();
};

}  // namespace game

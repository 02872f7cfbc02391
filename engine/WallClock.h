// WallClock gives the date and time of day, in UTC and in local time. It follows the system clock
// in an interactive run; in the headless driver it is virtual: set to a chosen instant and zone
// offset, and moved on by the frames' real durations, so date-dependent game logic (sale windows)
// can be tested. Main thread only; owned by the Engine.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // A clock on the system's time, or a virtual one starting at the system's current time.
  explicit WallClock(bool isVirtual);

  bool IsVirtual() const { return virtual_; }
  TimePoint UtcNow() const;
  // The local date and time, as a time point read in UTC (the zone offset added).
  TimePoint LocalNow() const;
  std::chrono::minutes UtcOffset() const;

  // Makes the clock virtual at `utc` with the local zone `offset` from UTC.
  void Set(TimePoint utc, std::chrono::minutes offset);
  // Moves a virtual clock on; a real one ignores it.
  void Advance(double seconds);

  struct Instant {
    TimePoint utc;
    std::chrono::minutes offset{0};
  };
  // "2024-05-01T12:00:00Z", "2024-05-01T15:00:00+03:00", "2024-05-01 12:00" (UTC), seconds and
  // fractions optional; none when malformed.
  static std::optional<Instant> Parse(std::string_view text);
  // "2024-05-01T12:00:00Z".
  static std::string FormatUtc(TimePoint utc);

 private:
  bool virtual_;
  TimePoint utc_;
  // Seconds the virtual clock moved on since `utc_`, summed unrounded.
  double advanced_ = 0;
  std::chrono::minutes offset_{0};
};

}  // namespace engine

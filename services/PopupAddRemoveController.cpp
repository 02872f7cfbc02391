/*
 * Decides whether the remove-ads offer is open from one stored preference, the end time of its
 * sale window. The key's presence is the answer: the expiry check deletes it once the time has
 * passed or cannot be read, so merely asking can change the preferences.
 */
#include "services/PopupAddRemoveController.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/Prefs.h"

namespace game {
namespace {

constexpr const char* kWindowKey = "popupOfferIsActive";

// A local time written "yyyy-dd-MM HH:mm:ss" (MyConstants::ADDPOPUPOFFER_DATETIMEFORMAT).
std::optional<std::chrono::system_clock::time_point> ParseLocalTime(const std::string& text) {
  int year = 0, day = 0, month = 0, hour = 0, minute = 0, second = 0, used = 0;
  // %n is not counted among the six conversions; it records where reading stopped, so 19 means the
  // whole text was used.
  if (text.size() != 19 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &year, &day, &month, &hour, &minute,
                  &second, &used) != 6 ||
      used != 19) {
    return std::nullopt;
  }
  using namespace std::chrono;
  // The day comes before the month: "2024-05-03 10:00:00" is 5 March, and ok() refuses dates such
  // as 31 April.
  const year_month_day date{std::chrono::year(year),
                            std::chrono::month(static_cast<unsigned>(month)),
                            std::chrono::day(static_cast<unsigned>(day))};
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return sys_days(date) + hours(hour) + minutes(minute) + seconds(second);
}

}  // namespace

void PopupAddRemoveController::CheckOnSaleTimeIsOver() {
  if (!engine::Prefs::HasKey(kWindowKey)) return;
  auto end = ParseLocalTime(engine::Prefs::GetString(kWindowKey));
  // An end time equal to the present already counts as over.
  if (!end || *end <= engine::Engine::Current().Wall().LocalNow()) {
    engine::Prefs::DeleteKey(kWindowKey);
  }
}

bool PopupAddRemoveController::IsOpenOffer4RemoveAds() {
  CheckOnSaleTimeIsOver();
  return engine::Prefs::HasKey(kWindowKey);
}

}  // namespace game

// One event of a tournament: its weekday (MONDAY 0 to SUNDAY 6) and its date range. Plain data:
// one thread at a time; the event owns its date range.
#pragma once

#include <array>
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <optional>
#include <string_view>

#include "backend/services/common/ModelBase.h"
#include "backend/services/tournament/DateRange.h"
#include "json/Enum.h"

namespace Tarvo::BTournamentApi::Model {

class Event : public backend::services::ModelBase<Event> {
 public:
  enum class DayOfWeekEnum { MONDAY, TUESDAY, WEDNESDAY, THURSDAY, FRIDAY, SATURDAY, SUNDAY };
  BOOST_DESCRIBE_NESTED_ENUM(DayOfWeekEnum, MONDAY, TUESDAY, WEDNESDAY, THURSDAY, FRIDAY, SATURDAY,
                             SUNDAY)
  friend json::EnumSpec<DayOfWeekEnum> JsonEnum(DayOfWeekEnum) {
    return {json::EnumStyle::kWireTexts, {}};
  }

  // For the JSON reader alone: the other constructors check the required members.
  explicit Event(json::ReaderKey) {}
  // Raises the argument-null error for an absent date range.
  explicit Event(DayOfWeekEnum dayOfWeek, std::optional<Model::DateRange> dateRange = std::nullopt);

  DayOfWeekEnum DayOfWeek{};
  std::optional<Model::DateRange> DateRange;

  static constexpr json::Rules kJson{"Event", json::Required("DayOfWeek", "dayOfWeek"),
                                     json::Required("DateRange", "dateRange")};
  static constexpr std::array<std::string_view, 2> kSchemaOrder{"DayOfWeek", "DateRange"};
};
BOOST_DESCRIBE_STRUCT(Event, (), (DayOfWeek, DateRange))

}  // namespace Tarvo::BTournamentApi::Model

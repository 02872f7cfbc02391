// A tournament: identifier, name, the weekdays its events run on (MONDAY 1 to SUNDAY 7, in the
// service's order, repeats kept), event and match durations as the service gives them, region and
// date range. Plain data: one thread at a time; the tournament owns its list and date range.
#pragma once

#include <array>
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/runtime/Guid.h"
#include "backend/services/common/ModelBase.h"
#include "backend/services/common/RegionEnum.h"
#include "backend/services/tournament/DateRange.h"
#include "json/Enum.h"

namespace Tarvo::BTournamentApi::Model {

class Tournament : public backend::services::ModelBase<Tournament> {
 public:
  using RegionEnum = backend::services::RegionEnum;
  enum class EventDaysEnum {
    MONDAY = 1,
    TUESDAY = 2,
    WEDNESDAY = 3,
    THURSDAY = 4,
    FRIDAY = 5,
    SATURDAY = 6,
    SUNDAY = 7
  };
  BOOST_DESCRIBE_NESTED_ENUM(EventDaysEnum, MONDAY, TUESDAY, WEDNESDAY, THURSDAY, FRIDAY, SATURDAY,
                             SUNDAY)
  friend json::EnumSpec<EventDaysEnum> JsonEnum(EventDaysEnum) {
    return {json::EnumStyle::kWireTexts, {}};
  }

  // For the JSON reader alone: the other constructors check the required members.
  explicit Tournament(json::ReaderKey) {}
  // Raises the argument-null error for the first absent member: name, eventDays, dateRange.
  explicit Tournament(backend::runtime::Guid id, std::optional<std::string> name = std::nullopt,
                      std::optional<std::vector<EventDaysEnum>> eventDays = std::nullopt,
                      std::int32_t eventDuration = 0, std::int32_t matchDuration = 0,
                      RegionEnum region = {},
                      std::optional<Model::DateRange> dateRange = std::nullopt);

  RegionEnum Region{};
  backend::runtime::Guid Id;
  std::optional<std::string> Name;
  std::optional<std::vector<EventDaysEnum>> EventDays;
  std::int32_t EventDuration = 0;
  std::int32_t MatchDuration = 0;
  std::optional<Model::DateRange> DateRange;

  static constexpr json::Rules kJson{"Tournament",
                                     json::Required("Region", "region"),
                                     json::Required("Id", "id"),
                                     json::Required("Name", "name"),
                                     json::Required("EventDays", "eventDays"),
                                     json::Required("EventDuration", "eventDuration"),
                                     json::Required("MatchDuration", "matchDuration"),
                                     json::Required("DateRange", "dateRange")};
  static constexpr std::array<std::string_view, 7> kSchemaOrder{
      "Id", "Name", "EventDays", "EventDuration", "MatchDuration", "Region", "DateRange"};
};
BOOST_DESCRIBE_STRUCT(Tournament, (),
                      (Region, Id, Name, EventDays, EventDuration, MatchDuration, DateRange))

}  // namespace Tarvo::BTournamentApi::Model

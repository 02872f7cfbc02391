/*
 * Builds a tournament from its parts and refuses it when the name, the event days or the date
 * range is absent.
 */
#include "backend/services/tournament/Tournament.h"

#include <utility>

namespace Tarvo::BTournamentApi::Model {

Tournament::Tournament(backend::runtime::Guid id, std::optional<std::string> name,
                       std::optional<std::vector<EventDaysEnum>> eventDays,
                       std::int32_t eventDuration, std::int32_t matchDuration, RegionEnum region,
                       std::optional<Model::DateRange> dateRange)
    : Region(region),
      Id(id),
      Name(std::move(name)),
      EventDays(std::move(eventDays)),
      EventDuration(eventDuration),
      MatchDuration(matchDuration),
      DateRange(std::move(dateRange)) {
  // Durations of 0 and a default region pass, since those members are plain values that cannot be
  // absent.
  RequireMembers();
}

}  // namespace Tarvo::BTournamentApi::Model

/*
 * Builds an event from a weekday and a date range, and refuses an absent range.
 */
#include "backend/services/tournament/Event.h"

#include <utility>

namespace Tarvo::BTournamentApi::Model {

Event::Event(DayOfWeekEnum dayOfWeek, std::optional<Model::DateRange> dateRange)
    : DayOfWeek(dayOfWeek), DateRange(std::move(dateRange)) {
  RequireMembers();
}

}  // namespace Tarvo::BTournamentApi::Model

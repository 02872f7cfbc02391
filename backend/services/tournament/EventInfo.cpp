/*
 * Builds the record around its event; an absent event is refused even when active is false.
 */
#include "backend/services/tournament/EventInfo.h"

#include <utility>

namespace Tarvo::BTournamentApi::Model {

EventInfo::EventInfo(bool active, std::optional<Event> eventData)
    : Active(active), EventData(std::move(eventData)) {
  RequireMembers();
}

}  // namespace Tarvo::BTournamentApi::Model

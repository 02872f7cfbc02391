// Whether an event of a tournament is active, with the event itself. Plain data: one thread at a
// time; the record owns its event.
#pragma once

#include <array>
#include <boost/describe/class.hpp>
#include <optional>
#include <string_view>

#include "backend/services/common/ModelBase.h"
#include "backend/services/tournament/Event.h"

namespace Tarvo::BTournamentApi::Model {

class EventInfo : public backend::services::ModelBase<EventInfo> {
 public:
  // For the JSON reader alone: the other constructors check the required members.
  explicit EventInfo(json::ReaderKey) {}
  // Raises the argument-null error for an absent event.
  explicit EventInfo(bool active, std::optional<Event> eventData = std::nullopt);

  bool Active = false;
  std::optional<Event> EventData;

  static constexpr json::Rules kJson{"EventInfo", json::Required("Active", "active"),
                                     json::Required("EventData", "eventData")};
  static constexpr std::array<std::string_view, 2> kSchemaOrder{"Active", "EventData"};
};
BOOST_DESCRIBE_STRUCT(EventInfo, (), (Active, EventData))

}  // namespace Tarvo::BTournamentApi::Model

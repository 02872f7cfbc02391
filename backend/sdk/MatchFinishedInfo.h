// The payload of the "match-event" channel: a match and its new state. Plain data: one thread at
// a time.
#pragma once

#include <boost/describe/class.hpp>
#include <optional>
#include <string>

#include "backend/sdk/MatchStatus.h"

namespace Tarvo::TarvoApiClient {

struct MatchFinishedInfo {
  std::optional<std::string> MatchId;
  MatchStatus Status{};
};
BOOST_DESCRIBE_STRUCT(MatchFinishedInfo, (), (MatchId, Status))

}  // namespace Tarvo::TarvoApiClient

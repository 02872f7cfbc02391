// The payload of the "match-join" channel: a user joined a match of a tournament. Plain data: one
// thread at a time.
#pragma once

#include <boost/describe/class.hpp>
#include <optional>
#include <string>

#include "backend/sdk/MatchStatus.h"
#include "backend/sdk/Profile.h"

namespace Tarvo::TarvoApiClient {

struct UserJoinedInfo {
  std::optional<std::string> TournamentName;
  std::optional<std::string> MatchId;
  TarvoApiClient::MatchStatus MatchStatus{};
  std::optional<Profile> User;
  std::optional<std::string> UserId;
};
BOOST_DESCRIBE_STRUCT(UserJoinedInfo, (), (TournamentName, MatchId, MatchStatus, User, UserId))

}  // namespace Tarvo::TarvoApiClient

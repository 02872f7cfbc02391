// One entry of a "score-submit" notification: a user's score and rank, with the times the score
// was created and updated. Plain data: one thread at a time.
#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "backend/runtime/DateTimeOffset.h"
#include "backend/sdk/Profile.h"

namespace Tarvo::TarvoApiClient {

struct ScoreInfo {
  int64_t Score = 0;
  int32_t Rank = 0;
  std::optional<Profile> User;
  std::optional<std::string> UserId;
  backend::runtime::DateTimeOffset CreatedAt;
  backend::runtime::DateTimeOffset UpdatedAt;
};
BOOST_DESCRIBE_STRUCT(ScoreInfo, (), (Score, Rank, User, UserId, CreatedAt, UpdatedAt))

}  // namespace Tarvo::TarvoApiClient

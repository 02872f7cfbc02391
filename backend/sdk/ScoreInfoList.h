// The payload of the "score-submit" channel: the scores of a match, in received order, with the
// match in the tournament package's JSON form. Plain data: one thread at a time.
#pragma once

#include <boost/describe/class.hpp>
#include <optional>
#include <string>
#include <vector>

#include "backend/sdk/ScoreInfo.h"
#include "backend/services/tournament/Match.h"

namespace Tarvo::TarvoApiClient {

struct ScoreInfoList {
  std::optional<std::string> DeviceId;
  std::optional<BTournamentApi::Model::Match> Match;
  std::vector<ScoreInfo> Scores;
};
BOOST_DESCRIBE_STRUCT(ScoreInfoList, (), (DeviceId, Match, Scores))

}  // namespace Tarvo::TarvoApiClient

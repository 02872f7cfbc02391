// The records of the tournament notification stream: the envelope of every "data:" line and the
// payloads of the three channels, written under the server's wire settings (camelCase names).
// The payload travels inside the envelope as a JSON text. Plain data: one thread at a time.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/runtime/DateTimeOffset.h"
#include "backend/services/tournament/Match.h"
#include "backend/services/user/Profile.h"

namespace devserver {

// Travels as its number.
enum class MatchStatus { PENDING = 0, STARTED = 1, FINISHED = 2 };
BOOST_DESCRIBE_ENUM(MatchStatus, PENDING, STARTED, FINISHED)

struct ServerSentEvent {
  std::int32_t Id = 0;
  std::int64_t Timestamp = 0;  // milliseconds since 1970 on the server's clock
  std::string Channel;
  std::string Message;
};
BOOST_DESCRIBE_STRUCT(ServerSentEvent, (), (Id, Timestamp, Channel, Message))

// "match-join"
struct UserJoinedInfo {
  std::string TournamentName;
  std::string MatchId;
  devserver::MatchStatus MatchStatus{};
  Tarvo::BUserApi::Model::Profile User{std::string(), std::string()};
  std::string UserId;
};
BOOST_DESCRIBE_STRUCT(UserJoinedInfo, (), (TournamentName, MatchId, MatchStatus, User, UserId))

struct ScoreInfo {
  std::int64_t Score = 0;
  std::int32_t Rank = 0;
  Tarvo::BUserApi::Model::Profile User{std::string(), std::string()};
  std::string UserId;
  backend::runtime::DateTimeOffset CreatedAt;
  backend::runtime::DateTimeOffset UpdatedAt;
};
BOOST_DESCRIBE_STRUCT(ScoreInfo, (), (Score, Rank, User, UserId, CreatedAt, UpdatedAt))

// "score-submit"
struct ScoreInfoList {
  std::string DeviceId;
  Tarvo::BTournamentApi::Model::Match Match;
  std::vector<ScoreInfo> Scores;
};
BOOST_DESCRIBE_STRUCT(ScoreInfoList, (), (DeviceId, Match, Scores))

// "match-event"
struct MatchFinishedInfo {
  std::string MatchId;
  devserver::MatchStatus Status{};
};
BOOST_DESCRIBE_STRUCT(MatchFinishedInfo, (), (MatchId, Status))

}  // namespace devserver

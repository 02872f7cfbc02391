// Everything the stand-in backend knows, in memory: users and their identity accounts, issued
// refresh tokens, wallets, activity and progress records, game configurations, the maker's games
// and their promotions, tournaments with their matches and players. Plain data, guarded by the
// server's one lock: handlers, and tests through DevServer::Inspect/Modify, hold it while they
// read or change a Store. The models kept here hold every required member.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/runtime/Guid.h"
#include "backend/services/crosspromotion/CrossPromotion.h"
#include "backend/services/crosspromotion/CrossPromotionInfo.h"
#include "backend/services/crosspromotion/Game.h"
#include "backend/services/level/ProgressLog.h"
#include "backend/services/tournament/Match.h"
#include "backend/services/tournament/Player.h"
#include "backend/services/tournament/Tournament.h"
#include "backend/services/user/User.h"
#include "json/Value.h"

namespace devserver {

using TimePoint = std::chrono::system_clock::time_point;

// An identity-server account; the user service makes one per user, named by the device.
struct Account {
  std::string password;
  std::string userId;
};

// An issued refresh token, by its token id.
struct RefreshGrant {
  std::string userId;
  std::string login;
  std::string sessionId;
  bool spent = false;  // used once (single-use tokens) or revoked
};

struct ActivityRecord {
  std::string name;
  std::string data;
  std::string deviceId;
  std::string userId;  // empty for a record saved for a device without a token
  std::string gameId;
  TimePoint time;
};

// A finished level: the whole record, or only its number.
struct ProgressRecord {
  std::string userId;
  std::string gameId;
  std::int32_t level = 0;
  std::optional<Tarvo::BLevelApi::Model::ProgressLog> log;
  TimePoint time;
};

struct LaunchRecord {
  std::string userId;
  std::string gameId;
  TimePoint time;
};

struct MatchRecord {
  Tarvo::BTournamentApi::Model::Match match;
  backend::runtime::Guid tournamentId;
};

struct PlayerRecord {
  backend::runtime::Guid id;
  std::string userId;
  backend::runtime::Guid matchId;
  std::int64_t score = 0;
  Tarvo::BTournamentApi::Model::Player::StatusEnum status{};
  TimePoint createdAt;
  TimePoint updatedAt;
};

struct Store {
  std::map<std::string, Tarvo::BUserApi::Model::User> users;  // by id text
  std::map<std::string, Account> accounts;                    // by login name
  std::map<std::string, RefreshGrant> refreshGrants;          // by token id
  std::map<std::string, json::Object> wallets;                // by user id text
  std::vector<ActivityRecord> activities;
  std::vector<ProgressRecord> progress;
  std::map<std::string, json::Object> configs;  // by tag
  std::vector<Tarvo::BCrossPromotionApi::Model::Game> games;
  // Offered to every game but its own; the answer's source is the game that asks.
  std::vector<Tarvo::BCrossPromotionApi::Model::CrossPromotionInfo> promotionInfos;
  std::vector<Tarvo::BCrossPromotionApi::Model::CrossPromotion> promotions;
  std::vector<LaunchRecord> launches;
  std::vector<Tarvo::BTournamentApi::Model::Tournament> tournaments;
  std::vector<MatchRecord> matches;
  std::vector<PlayerRecord> players;

  Tarvo::BUserApi::Model::User* FindUser(std::string_view id);
  Tarvo::BUserApi::Model::User* FindUserByDevice(std::string_view deviceId);

  // The built-in data: two configurations, three games of the maker with their promotions (icons
  // under `origin`), a daily and a weekend tournament.
  void Seed(const std::string& origin);
};

}  // namespace devserver

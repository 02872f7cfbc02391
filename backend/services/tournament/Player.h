// One user's entry in a tournament match: identifier, score, the user, the match and a status
// (ACTIVE, LEFT). Plain data: one thread at a time; a player owns a whole copy of its user and
// match.
#pragma once

#include <array>
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <cstdint>
#include <optional>
#include <string_view>

#include "backend/runtime/Guid.h"
#include "backend/services/common/ModelBase.h"
#include "backend/services/tournament/Match.h"
#include "backend/services/tournament/User.h"
#include "json/Enum.h"

namespace Tarvo::BTournamentApi::Model {

class Player : public backend::services::ModelBase<Player> {
 public:
  enum class StatusEnum { ACTIVE, LEFT };
  BOOST_DESCRIBE_NESTED_ENUM(StatusEnum, ACTIVE, LEFT)
  friend json::EnumSpec<StatusEnum> JsonEnum(StatusEnum) {
    return {json::EnumStyle::kWireTexts, {}};
  }

  // For the JSON reader alone: the other constructors check the required members.
  explicit Player(json::ReaderKey) {}
  // Raises the argument-null error for an absent user, then for an absent match.
  explicit Player(backend::runtime::Guid id, std::int64_t score = 0,
                  std::optional<Model::User> user = std::nullopt,
                  std::optional<Model::Match> match = std::nullopt, StatusEnum status = {});

  StatusEnum Status{};
  backend::runtime::Guid Id;
  std::int64_t Score = 0;
  std::optional<Model::User> User;
  std::optional<Model::Match> Match;

  static constexpr json::Rules kJson{"Player",
                                     json::Required("Status", "status"),
                                     json::Required("Id", "id"),
                                     json::Required("Score", "score"),
                                     json::Required("User", "user"),
                                     json::Required("Match", "match")};
  static constexpr std::array<std::string_view, 5> kSchemaOrder{"Id", "Score", "User", "Match",
                                                                "Status"};
};
BOOST_DESCRIBE_STRUCT(Player, (), (Status, Id, Score, User, Match))

}  // namespace Tarvo::BTournamentApi::Model

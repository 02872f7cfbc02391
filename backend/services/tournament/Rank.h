// One line of a match's ranking: the rank (named "rank" on the wire, `VarRank` here), score, the
// times it was made and last changed, and the user. Plain data: one thread at a time; a rank owns
// a whole copy of its user.
#pragma once

#include <array>
#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string_view>

#include "backend/runtime/DateTimeOffset.h"
#include "backend/services/common/ModelBase.h"
#include "backend/services/tournament/User.h"

namespace Tarvo::BTournamentApi::Model {

class Rank : public backend::services::ModelBase<Rank> {
 public:
  // For the JSON reader alone: the other constructors check the required members.
  explicit Rank(json::ReaderKey) {}
  // Raises the argument-null error for an absent user.
  explicit Rank(std::int32_t varRank, std::int64_t score = 0,
                backend::runtime::DateTimeOffset createdAt = {},
                backend::runtime::DateTimeOffset updatedAt = {},
                std::optional<Model::User> user = std::nullopt);

  std::int32_t VarRank = 0;
  std::int64_t Score = 0;
  backend::runtime::DateTimeOffset CreatedAt;
  backend::runtime::DateTimeOffset UpdatedAt;
  std::optional<Model::User> User;

  static constexpr json::Rules kJson{"Rank",
                                     json::Required("VarRank", "rank"),
                                     json::Required("Score", "score"),
                                     json::Required("CreatedAt", "createdAt"),
                                     json::Required("UpdatedAt", "updatedAt"),
                                     json::Required("User", "user")};
  static constexpr std::array<std::string_view, 5> kSchemaOrder{"VarRank", "Score", "CreatedAt",
                                                                "UpdatedAt", "User"};
};
BOOST_DESCRIBE_STRUCT(Rank, (), (VarRank, Score, CreatedAt, UpdatedAt, User))

}  // namespace Tarvo::BTournamentApi::Model

/*
 * Builds one ranking line and refuses it without a user.
 */
#include "backend/services/tournament/Rank.h"

#include <utility>

namespace Tarvo::BTournamentApi::Model {

Rank::Rank(std::int32_t varRank, std::int64_t score, backend::runtime::DateTimeOffset createdAt,
           backend::runtime::DateTimeOffset updatedAt, std::optional<Model::User> user)
    : VarRank(varRank),
      Score(score),
      CreatedAt(createdAt),
      UpdatedAt(updatedAt),
      User(std::move(user)) {
  // Times left at their defaults pass, since they are plain values; only the user can be absent.
  RequireMembers();
}

}  // namespace Tarvo::BTournamentApi::Model

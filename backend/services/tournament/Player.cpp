/*
 * Builds a player that takes over the given user and match; given an id alone, it raises for the
 * missing user.
 */
#include "backend/services/tournament/Player.h"

#include <utility>

namespace Tarvo::BTournamentApi::Model {

Player::Player(backend::runtime::Guid id, std::int64_t score, std::optional<Model::User> user,
               std::optional<Model::Match> match, StatusEnum status)
    : Status(status), Id(id), Score(score), User(std::move(user)), Match(std::move(match)) {
  RequireMembers();
}

}  // namespace Tarvo::BTournamentApi::Model

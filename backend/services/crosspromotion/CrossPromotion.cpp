/*
 * Builds a promotion record from its parts, then checks that the embedded games and user are
 * present.
 */
#include "backend/services/crosspromotion/CrossPromotion.h"

#include <utility>

namespace Tarvo::BCrossPromotionApi::Model {

CrossPromotion::CrossPromotion(backend::runtime::Guid id, std::optional<Model::Game> source,
                               std::optional<Model::Game> game, std::optional<Model::User> user,
                               StatusEnum status, TypeEnum type)
    : Status(status),
      Type(type),
      Id(id),
      Source(std::move(source)),
      Game(std::move(game)),
      User(std::move(user)) {
  // With `game` and `user` both absent, the error names `game`, because Game is described before
  // User.
  RequireMembers();
}

}  // namespace Tarvo::BCrossPromotionApi::Model

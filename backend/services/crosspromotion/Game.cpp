/*
 * Builds a game from its parts and refuses one whose name or description is absent.
 */
#include "backend/services/crosspromotion/Game.h"

#include <utility>

namespace Tarvo::BCrossPromotionApi::Model {

Game::Game(backend::runtime::Guid id, std::optional<std::string> name,
           std::optional<std::string> description)
    : Id(id), Name(std::move(name)), Description(std::move(description)) {
  // Runs in the body, once the members it checks are in place.
  RequireMembers();
}

}  // namespace Tarvo::BCrossPromotionApi::Model

/*
 * Moves both arguments into the record before RequireMembers runs, because that test reads the
 * members.
 */
#include "backend/services/config/GameConfig.h"

#include <utility>

namespace Tarvo::BConfigApi::Model {

GameConfig::GameConfig(std::optional<std::string> tag, std::optional<json::Object> data)
    : Tag(std::move(tag)), Data(std::move(data)) {
  RequireMembers();
}

}  // namespace Tarvo::BConfigApi::Model

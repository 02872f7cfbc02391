/*
 * Builds the tournament user from its parts: the texts, the profile and the game data are moved
 * into the fields, then the required members are checked.
 */
#include "backend/services/tournament/User.h"

#include <utility>

namespace Tarvo::BTournamentApi::Model {

User::User(backend::runtime::Guid id, std::optional<std::string> username, RegionEnum region,
           std::optional<std::string> deviceId, PlatformEnum platform,
           std::optional<std::string> vendorAdId, std::optional<Model::Profile> profile,
           std::optional<GameDataMap> gameData)
    : Region(region),
      Platform(platform),
      Id(id),
      Username(std::move(username)),
      DeviceId(std::move(deviceId)),
      VendorAdId(std::move(vendorAdId)),
      Profile(std::move(profile)),
      GameData(std::move(gameData)) {
  // Runs last because it looks at the fields; the parameters are already moved from.
  RequireMembers();
}

}  // namespace Tarvo::BTournamentApi::Model

/*
 * Builds the user service's user by moving the arguments into its fields and then checking the
 * required ones.
 */
#include "backend/services/user/User.h"

#include <utility>

namespace Tarvo::BUserApi::Model {

User::User(backend::runtime::Guid id, std::optional<std::string> username,
           std::optional<std::string> deviceId, std::optional<std::string> vendorAdId,
           RegionEnum region, std::optional<PlatformEnum> platform, std::optional<std::string> game,
           std::optional<Model::Profile> profile, std::optional<json::Object> gameData)
    : Region(region),
      Platform(platform),
      Id(id),
      Username(std::move(username)),
      DeviceId(std::move(deviceId)),
      VendorAdId(std::move(vendorAdId)),
      Game(std::move(game)),
      Profile(std::move(profile)),
      GameData(std::move(gameData)) {
  // The platform may be std::nullopt here, since the JSON rules mark it optional; a std::nullopt
  // game raises the error.
  RequireMembers();
}

}  // namespace Tarvo::BUserApi::Model

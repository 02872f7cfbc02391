// The tournament service's view of a user. Unlike the user service's record every member is
// required (the platform too), there is no game, and the game data is a map of JSON objects.
// Plain data: one thread at a time; the user owns its profile and game data.
#pragma once

#include <array>
#include <boost/describe/class.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "backend/runtime/Guid.h"
#include "backend/services/common/ModelBase.h"
#include "backend/services/common/PlatformEnum.h"
#include "backend/services/common/RegionEnum.h"
#include "backend/services/tournament/Profile.h"
#include "json/Value.h"

namespace Tarvo::BTournamentApi::Model {

class User : public backend::services::ModelBase<User> {
 public:
  using RegionEnum = backend::services::RegionEnum;
  using PlatformEnum = backend::services::PlatformEnum;
  using GameDataMap = std::map<std::string, json::Object>;

  // For the JSON reader alone: the other constructors check the required members.
  explicit User(json::ReaderKey) {}
  // Raises the argument-null error for the first absent member: username, deviceId, vendorAdId,
  // profile, gameData.
  explicit User(backend::runtime::Guid id, std::optional<std::string> username = std::nullopt,
                RegionEnum region = {}, std::optional<std::string> deviceId = std::nullopt,
                PlatformEnum platform = {}, std::optional<std::string> vendorAdId = std::nullopt,
                std::optional<Model::Profile> profile = std::nullopt,
                std::optional<GameDataMap> gameData = std::nullopt);

  RegionEnum Region{};
  PlatformEnum Platform{};
  backend::runtime::Guid Id;
  std::optional<std::string> Username;
  std::optional<std::string> DeviceId;
  std::optional<std::string> VendorAdId;
  std::optional<Model::Profile> Profile;
  std::optional<GameDataMap> GameData;

  static constexpr json::Rules kJson{"User",
                                     json::Required("Region", "region"),
                                     json::Required("Platform", "platform"),
                                     json::Required("Id", "id"),
                                     json::Required("Username", "username"),
                                     json::Required("DeviceId", "deviceId"),
                                     json::Required("VendorAdId", "vendorAdId"),
                                     json::Required("Profile", "profile"),
                                     json::Required("GameData", "gameData")};
  static constexpr std::array<std::string_view, 8> kSchemaOrder{
      "Id", "Username", "Region", "DeviceId", "Platform", "VendorAdId", "Profile", "GameData"};
};
BOOST_DESCRIBE_STRUCT(User, (),
                      (Region, Platform, Id, Username, DeviceId, VendorAdId, Profile, GameData))

}  // namespace Tarvo::BTournamentApi::Model

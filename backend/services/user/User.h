// The user record of the user service: identifier, name, device and advertising identifiers,
// region, optional platform, game, profile and free game data. The SDK also keeps it as its user
// file, and the cross-promotion service embeds it. Plain data: one thread at a time; a user owns
// its profile and its game data.
#pragma once

#include <array>
#include <boost/describe/class.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "backend/runtime/Guid.h"
#include "backend/services/common/ModelBase.h"
#include "backend/services/common/PlatformEnum.h"
#include "backend/services/common/RegionEnum.h"
#include "backend/services/user/Profile.h"
#include "json/Value.h"

namespace Tarvo::BUserApi::Model {

class User : public backend::services::ModelBase<User> {
 public:
  using RegionEnum = backend::services::RegionEnum;
  using PlatformEnum = backend::services::PlatformEnum;

  // For the JSON reader alone: the other constructors check the required members.
  explicit User(json::ReaderKey) {}
  // Skips the checks as well, for a record that its maker fills itself on purpose (the SDK's
  // placeholder of a user not yet created).
  struct Unchecked {};
  explicit User(Unchecked) {}
  // Raises the argument-null error for the first absent text, profile or game data, in this
  // order: username, deviceId, vendorAdId, game, profile, gameData.
  explicit User(backend::runtime::Guid id, std::optional<std::string> username = std::nullopt,
                std::optional<std::string> deviceId = std::nullopt,
                std::optional<std::string> vendorAdId = std::nullopt, RegionEnum region = {},
                std::optional<PlatformEnum> platform = std::nullopt,
                std::optional<std::string> game = std::nullopt,
                std::optional<Model::Profile> profile = std::nullopt,
                std::optional<json::Object> gameData = std::nullopt);

  RegionEnum Region{};
  std::optional<PlatformEnum> Platform;
  backend::runtime::Guid Id;
  std::optional<std::string> Username;
  std::optional<std::string> DeviceId;
  std::optional<std::string> VendorAdId;
  std::optional<std::string> Game;
  std::optional<Model::Profile> Profile;
  std::optional<json::Object> GameData;

  static constexpr json::Rules kJson{"User",
                                     json::Required("Region", "region"),
                                     json::Optional("Platform", "platform"),
                                     json::Required("Id", "id"),
                                     json::Required("Username", "username"),
                                     json::Required("DeviceId", "deviceId"),
                                     json::Required("VendorAdId", "vendorAdId"),
                                     json::Required("Game", "game"),
                                     json::Required("Profile", "profile"),
                                     json::Required("GameData", "gameData")};
  static constexpr std::array<std::string_view, 9> kSchemaOrder{
      "Id",       "Username", "DeviceId", "VendorAdId", "Region",
      "Platform", "Game",     "Profile",  "GameData"};
};
BOOST_DESCRIBE_STRUCT(User, (),
                      (Region, Platform, Id, Username, DeviceId, VendorAdId, Game, Profile,
                       GameData))

}  // namespace Tarvo::BUserApi::Model

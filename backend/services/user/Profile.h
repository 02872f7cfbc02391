// The public profile of a user: display name and avatar icon address, both required. The user,
// cross-promotion and tournament services share this record. Plain data: one thread at a time.
#pragma once

#include <array>
#include <boost/describe/class.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "backend/services/common/ModelBase.h"

namespace Tarvo::BUserApi::Model {

class Profile : public backend::services::ModelBase<Profile> {
 public:
  // For the JSON reader alone: the other constructors check the required members.
  explicit Profile(json::ReaderKey) {}
  // Raises the argument-null error for an absent display name or icon address.
  explicit Profile(std::optional<std::string> displayName,
                   std::optional<std::string> avatarIconUrl = std::nullopt);

  std::optional<std::string> DisplayName;
  std::optional<std::string> AvatarIconUrl;

  static constexpr json::Rules kJson{"Profile", json::Required("DisplayName", "displayName"),
                                     json::Required("AvatarIconUrl", "avatarIconUrl")};
  static constexpr std::array<std::string_view, 2> kSchemaOrder{"DisplayName", "AvatarIconUrl"};
};
BOOST_DESCRIBE_STRUCT(Profile, (), (DisplayName, AvatarIconUrl))

}  // namespace Tarvo::BUserApi::Model

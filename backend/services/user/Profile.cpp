/*
 * Builds the public profile by moving both texts into its fields, then checks that neither is
 * absent.
 */
#include "backend/services/user/Profile.h"

#include <utility>

namespace Tarvo::BUserApi::Model {

Profile::Profile(std::optional<std::string> displayName, std::optional<std::string> avatarIconUrl)
    : DisplayName(std::move(displayName)), AvatarIconUrl(std::move(avatarIconUrl)) {
  RequireMembers();
}

}  // namespace Tarvo::BUserApi::Model

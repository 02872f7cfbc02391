// The tournament service's user profile: member for member the user service's record, so the
// package uses that one. Plain data: one thread at a time.
#pragma once

#include "backend/services/user/Profile.h"

namespace Tarvo::BTournamentApi::Model {

using Profile = Tarvo::BUserApi::Model::Profile;

}  // namespace Tarvo::BTournamentApi::Model

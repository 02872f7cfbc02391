// The cross-promotion service's user record: member for member, with the same enumerations, the
// user service's record, so the package uses that one. Plain data: one thread at a time.
#pragma once

#include "backend/services/user/User.h"

namespace Tarvo::BCrossPromotionApi::Model {

using User = Tarvo::BUserApi::Model::User;

}  // namespace Tarvo::BCrossPromotionApi::Model

// The user endpoint of the user service: create the anonymous user of a device, rename it and read
// it. The SDK's anonymous login calls CreateAsync. VANTORA_API_ENDPOINT declares
// `UserRestControllerApi` with its interfaces `IUserRestControllerApiSync`,
// `IUserRestControllerApiAsync` and `IUserRestControllerApi`, built on ApiEndpoint (its
// constructors, accessors, threading and ownership); every operation sends the game identifier and
// the bearer token.
#pragma once

#include <optional>

#include "backend/runtime/packages/UserPackage.h"
#include "backend/services/common/EndpointForms.h"
#include "backend/services/user/User.h"

namespace Tarvo::BUserApi::Api {

using backend::services::Text;

// clang-format off
#define VANTORA_USER_REST_CONTROLLER_API(OP)                                                 \
  OP(Create, std::optional<Model::User>, (const Text& deviceId, const Text& vendorAdId),     \
     (deviceId, vendorAdId))                                                                  \
  OP(Update, std::optional<Model::User>, (const Text& username, const Text& vendorAdId),     \
     (username, vendorAdId))                                                                  \
  OP(User, std::optional<Model::User>, (), ())
// clang-format on

VANTORA_API_ENDPOINT(UserRestControllerApi, VANTORA_USER_REST_CONTROLLER_API)

#undef VANTORA_USER_REST_CONTROLLER_API

}  // namespace Tarvo::BUserApi::Api

// The profile endpoint of the user service: read and replace the authenticated user's public
// profile. VANTORA_API_ENDPOINT declares `ProfileRestControllerApi` with its interfaces
// `IProfileRestControllerApiSync`, `IProfileRestControllerApiAsync` and
// `IProfileRestControllerApi`, built on ApiEndpoint (its constructors, accessors, threading and
// ownership); every operation sends the game identifier and the bearer token.
#pragma once

#include <optional>

#include "backend/runtime/packages/UserPackage.h"
#include "backend/services/common/EndpointForms.h"
#include "backend/services/user/Profile.h"

namespace Tarvo::BUserApi::Api {

// clang-format off
#define VANTORA_PROFILE_REST_CONTROLLER_API(OP)                                              \
  OP(Get2, std::optional<Model::Profile>, (), ())                                             \
  OP(Update2, std::optional<Model::Profile>, (const std::optional<Model::Profile>& profile),  \
     (profile))
// clang-format on

VANTORA_API_ENDPOINT(ProfileRestControllerApi, VANTORA_PROFILE_REST_CONTROLLER_API)

#undef VANTORA_PROFILE_REST_CONTROLLER_API

}  // namespace Tarvo::BUserApi::Api

// The endpoint of the activity service: named activity records with a free data text, for the
// authenticated user (Create) or for a device (Save). Both answer the body as text, and no text
// for an answer below 400 that is not a success.
// VANTORA_API_ENDPOINT declares `ActivityRestControllerApi` with its interfaces
// `IActivityRestControllerApiSync`, `IActivityRestControllerApiAsync` and
// `IActivityRestControllerApi`, built on ApiEndpoint (its constructors, accessors, threading and
// ownership); both operations send the game identifier and the bearer token.
#pragma once

#include <optional>
#include <string>

#include "backend/runtime/packages/ActivityPackage.h"
#include "backend/services/common/EndpointForms.h"

namespace Tarvo::BActivityApi::Api {

using backend::services::Text;

// clang-format off
#define VANTORA_ACTIVITY_REST_CONTROLLER_API(OP)                                                   \
  OP(Create, std::optional<std::string>, (const Text& name, const Text& data), (name, data))       \
  OP(Save, std::optional<std::string>, (const Text& deviceId, const Text& name, const Text& data), \
     (deviceId, name, data))
// clang-format on

VANTORA_API_ENDPOINT(ActivityRestControllerApi, VANTORA_ACTIVITY_REST_CONTROLLER_API)

#undef VANTORA_ACTIVITY_REST_CONTROLLER_API

}  // namespace Tarvo::BActivityApi::Api

// The endpoint of the level-progress service: a whole progress record as JSON, or only a level
// number in the query. Both answer the body as text (no text for an answer below 400 that is not
// a success). VANTORA_API_ENDPOINT declares
// `ProgressLogRestControllerApi` with its interfaces `IProgressLogRestControllerApiSync`,
// `IProgressLogRestControllerApiAsync` and `IProgressLogRestControllerApi`, built on ApiEndpoint
// (its constructors, accessors, threading and ownership); both operations send the game identifier
// and the bearer token.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/runtime/packages/LevelPackage.h"
#include "backend/services/common/EndpointForms.h"
#include "backend/services/level/ProgressLog.h"

namespace Tarvo::BLevelApi::Api {

// clang-format off
#define VANTORA_PROGRESS_LOG_REST_CONTROLLER_API(OP)                                               \
  OP(SubmitProgress, std::optional<std::string>,                                                   \
     (const std::optional<Model::ProgressLog>& progressLog), (progressLog))                        \
  OP(SubmitProgress1, std::optional<std::string>, (std::int32_t level), (level))
// clang-format on

VANTORA_API_ENDPOINT(ProgressLogRestControllerApi, VANTORA_PROGRESS_LOG_REST_CONTROLLER_API)

#undef VANTORA_PROGRESS_LOG_REST_CONTROLLER_API

}  // namespace Tarvo::BLevelApi::Api

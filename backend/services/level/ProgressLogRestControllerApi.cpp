/*
 * Describes the two progress calls as constant data: verb, path, parameters, content types and
 * header steps.
 */
#include "backend/services/level/ProgressLogRestControllerApi.h"

namespace Tarvo::BLevelApi::Api {

using namespace backend::services;

const Operation<std::optional<std::string>> ProgressLogRestControllerApi::kSubmitProgress{
    "SubmitProgress",
    Verb::kPost,
    "/v1/progress",
    {Body("progressLog")},
    kJsonContentType,
    kJsonAccept,
    HeaderSteps::kGameIdAndBearer};
// Differs from the path above by its trailing slash; the level travels in the query, so no request
// content type is named.
const Operation<std::optional<std::string>> ProgressLogRestControllerApi::kSubmitProgress1{
    "SubmitProgress1",
    Verb::kPost,
    "/v1/progress/",
    {Query("level")},
    kNoContentTypes,
    kJsonAccept,
    HeaderSteps::kGameIdAndBearer};

}  // namespace Tarvo::BLevelApi::Api

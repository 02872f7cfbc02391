/*
 * Describes the two requests that ApiEndpoint builds. Parameters are matched to call arguments by
 * position, so each list must keep the order of the header's signatures; a differing count throws
 * before sending.
 */
#include "backend/services/activity/ActivityRestControllerApi.h"

namespace Tarvo::BActivityApi::Api {

using namespace backend::services;

const Operation<std::optional<std::string>> ActivityRestControllerApi::kCreate{
    "Create",
    Verb::kPost,
    "/activities",
    {Query("name"), Query("data")},
    kNoContentTypes,
    kJsonAccept,
    HeaderSteps::kGameIdAndBearer};
const Operation<std::optional<std::string>> ActivityRestControllerApi::kSave{
    "Save",
    Verb::kPost,
    "/activities/save",
    {Query("deviceId"), Query("name"), Query("data")},
    kNoContentTypes,
    kJsonAccept,
    HeaderSteps::kGameIdAndBearer};

}  // namespace Tarvo::BActivityApi::Api

/*
 * Describes the two profile requests as constant operation records; they share one path and differ
 * by verb.
 */
#include "backend/services/user/ProfileRestControllerApi.h"

namespace Tarvo::BUserApi::Api {

using namespace backend::services;

const Operation<std::optional<Model::Profile>> ProfileRestControllerApi::kGet2{
    "Get2",
    Verb::kGet,
    "/v1/profiles",
    {},
    kNoContentTypes,
    kJsonAccept,
    HeaderSteps::kGameIdAndBearer};
// The profile travels as the JSON body, so this operation, unlike the read, names a content type.
const Operation<std::optional<Model::Profile>> ProfileRestControllerApi::kUpdate2{
    "Update2",
    Verb::kPut,
    "/v1/profiles",
    {Body("profile")},
    kJsonContentType,
    kJsonAccept,
    HeaderSteps::kGameIdAndBearer};

}  // namespace Tarvo::BUserApi::Api

/*
 * Describes the user requests as constant operation records: create, update and read share one
 * path and are told apart by the verb.
 */
#include "backend/services/user/UserRestControllerApi.h"

namespace Tarvo::BUserApi::Api {

using namespace backend::services;

// Both values go in the query string, so even this POST has no body and names no content type.
const Operation<std::optional<Model::User>> UserRestControllerApi::kCreate{
    "Create",
    Verb::kPost,
    "/v3/users",
    {Query("deviceId"), Query("vendorAdId")},
    kNoContentTypes,
    kJsonAccept,
    HeaderSteps::kGameIdAndBearer};
const Operation<std::optional<Model::User>> UserRestControllerApi::kUpdate{
    "Update",
    Verb::kPut,
    "/v3/users",
    {Query("username"), Query("vendorAdId")},
    kNoContentTypes,
    kJsonAccept,
    HeaderSteps::kGameIdAndBearer};
const Operation<std::optional<Model::User>> UserRestControllerApi::kUser{
    "User",
    Verb::kGet,
    "/v3/users",
    {},
    kNoContentTypes,
    kJsonAccept,
    HeaderSteps::kGameIdAndBearer};

}  // namespace Tarvo::BUserApi::Api

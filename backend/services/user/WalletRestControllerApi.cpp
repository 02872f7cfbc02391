/*
 * Describes the wallet requests as constant operation records. Two paths serve them, one for the
 * whole wallet and one ending in a key; the verb tells apart the operations that share a path.
 */
#include "backend/services/user/WalletRestControllerApi.h"

namespace Tarvo::BUserApi::Api {

using namespace backend::services;

// The path parameter fills the placeholder of the same name, so the two must match: the key
// "coins" gives /v1/wallets/coins.
const Operation<std::optional<Model::Wallet>> WalletRestControllerApi::kDelete{
    "Delete",        Verb::kDelete, "/v1/wallets/{key}",          {Path("key")},
    kNoContentTypes, kJsonAccept,   HeaderSteps::kGameIdAndBearer};
// Answers the bare map, not a Wallet model as the delete and both puts do.
const Operation<json::Object> WalletRestControllerApi::kGet{"Get",
                                                            Verb::kGet,
                                                            "/v1/wallets",
                                                            {},
                                                            kNoContentTypes,
                                                            kJsonAccept,
                                                            HeaderSteps::kGameIdAndBearer};
// The value under a key can be any JSON kind, so the result is a json::Value rather than an
// object.
const Operation<json::Value> WalletRestControllerApi::kGet1{
    "Get1",          Verb::kGet,  "/v1/wallets/{key}",          {Path("key")},
    kNoContentTypes, kJsonAccept, HeaderSteps::kGameIdAndBearer};
// The key goes into the path and the map into the JSON body.
const Operation<std::optional<Model::Wallet>> WalletRestControllerApi::kPut{
    "Put",
    Verb::kPut,
    "/v1/wallets/{key}",
    {Path("key"), Body("requestBody")},
    kJsonContentType,
    kJsonAccept,
    HeaderSteps::kGameIdAndBearer};
const Operation<std::optional<Model::Wallet>> WalletRestControllerApi::kUpdate1{
    "Update1",
    Verb::kPut,
    "/v1/wallets",
    {Body("requestBody")},
    kJsonContentType,
    kJsonAccept,
    HeaderSteps::kGameIdAndBearer};

}  // namespace Tarvo::BUserApi::Api

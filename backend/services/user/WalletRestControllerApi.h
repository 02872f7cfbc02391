// The wallet endpoint of the user service: a per-user map of keys to any JSON value, read whole or
// by key, replaced, merged and deleted by key. VANTORA_API_ENDPOINT declares
// `WalletRestControllerApi` with its interfaces `IWalletRestControllerApiSync`,
// `IWalletRestControllerApiAsync` and `IWalletRestControllerApi`, built on ApiEndpoint (its
// constructors, accessors, threading and ownership); every operation sends the game identifier and
// the bearer token.
#pragma once

#include <optional>

#include "backend/runtime/packages/UserPackage.h"
#include "backend/services/common/EndpointForms.h"
#include "backend/services/user/Wallet.h"
#include "json/Value.h"

namespace Tarvo::BUserApi::Api {

using backend::services::Text;

// clang-format off
#define VANTORA_WALLET_REST_CONTROLLER_API(OP)                                               \
  OP(Delete, std::optional<Model::Wallet>, (const Text& key), (key))                         \
  OP(Get, json::Object, (), ())                                                               \
  OP(Get1, json::Value, (const Text& key), (key))                                             \
  OP(Put, std::optional<Model::Wallet>,                                                       \
     (const Text& key, const std::optional<json::Object>& requestBody), (key, requestBody))  \
  OP(Update1, std::optional<Model::Wallet>, (const std::optional<json::Object>& requestBody), \
     (requestBody))
// clang-format on

VANTORA_API_ENDPOINT(WalletRestControllerApi, VANTORA_WALLET_REST_CONTROLLER_API)

#undef VANTORA_WALLET_REST_CONTROLLER_API

}  // namespace Tarvo::BUserApi::Api

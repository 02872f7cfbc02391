// The endpoint of the game-configuration service: one named set of settings, every set by tag, and
// the list of sets. VANTORA_API_ENDPOINT declares `GameConfigRestControllerApi` with its interfaces
// `IGameConfigRestControllerApiSync`, `IGameConfigRestControllerApiAsync` and
// `IGameConfigRestControllerApi`, built on ApiEndpoint (its constructors, accessors, threading and
// ownership); the operations send the game identifier and never a bearer token.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/runtime/packages/ConfigPackage.h"
#include "backend/services/common/EndpointForms.h"
#include "backend/services/config/GameConfig.h"
#include "json/Value.h"

namespace Tarvo::BConfigApi::Api {

using backend::services::Text;
// The settings of every set, by the keys the service gives.
using ConfigMap = std::map<std::string, json::Object>;

// clang-format off
#define VANTORA_GAME_CONFIG_REST_CONTROLLER_API(OP)                                          \
  OP(GameConfig, std::optional<Model::GameConfig>, (const Text& tag), (tag))                 \
  OP(GetAllConfigs, ConfigMap, (), ())                                                        \
  OP(ListConfigs, std::vector<Model::GameConfig>, (), ())
// clang-format on

VANTORA_API_ENDPOINT(GameConfigRestControllerApi, VANTORA_GAME_CONFIG_REST_CONTROLLER_API)

#undef VANTORA_GAME_CONFIG_REST_CONTROLLER_API

}  // namespace Tarvo::BConfigApi::Api

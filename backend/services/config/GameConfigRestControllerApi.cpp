/*
 * Supplies the table entries that the generated forms pass to Execute and ExecuteAsync; they are
 * built during static initialisation, so calls must wait until then.
 */
#include "backend/services/config/GameConfigRestControllerApi.h"

namespace Tarvo::BConfigApi::Api {

using namespace backend::services;

// `tag` is the sole argument, and its name must match the `{tag}` placeholder in the path.
const Operation<std::optional<Model::GameConfig>> GameConfigRestControllerApi::kGameConfig{
    "GameConfig",    Verb::kGet,  "/configs/{tag}",    {Path("tag")},
    kNoContentTypes, kJsonAccept, HeaderSteps::kGameId};
const Operation<ConfigMap> GameConfigRestControllerApi::kGetAllConfigs{
    "GetAllConfigs", Verb::kGet,  "/configs/all",      {},
    kNoContentTypes, kJsonAccept, HeaderSteps::kGameId};
const Operation<std::vector<Model::GameConfig>> GameConfigRestControllerApi::kListConfigs{
    "ListConfigs", Verb::kGet, "/configs/", {}, kNoContentTypes, kJsonAccept, HeaderSteps::kGameId};

}  // namespace Tarvo::BConfigApi::Api

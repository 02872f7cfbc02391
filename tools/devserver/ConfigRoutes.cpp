/*
 * Answers three read-only routes from the store's map of tagged settings. Each handler holds the
 * backend's lock until its reply is built, so no change to the map can fall into the middle of an
 * answer.
 */
#include "tools/devserver/ConfigRoutes.h"

#include "backend/services/config/GameConfig.h"

namespace devserver {

void AddConfigRoutes(Router& router, Backend& backend) {
  using Tarvo::BConfigApi::Model::GameConfig;
  // Registered before the tag route, which would take "all" and the empty tag.
  router.Add("GameConfigRestControllerApi.GetAllConfigs", "GET", "/v1\\.0\\.2/configs/all",
             Access::kGame, [&backend](const Call&) {
               std::lock_guard lock(backend.mutex);
               return JsonReply(backend.store.configs);
             });
  router.Add("GameConfigRestControllerApi.ListConfigs", "GET", "/v1\\.0\\.2/configs/",
             Access::kGame, [&backend](const Call&) {
               std::lock_guard lock(backend.mutex);
               std::vector<GameConfig> list;
               // Each map entry becomes a record carrying its own tag, since a list has no keys to
               // hold it.
               for (const auto& [tag, data] : backend.store.configs) list.emplace_back(tag, data);
               return JsonReply(list);
             });
  router.Add("GameConfigRestControllerApi.GameConfig", "GET", "/v1\\.0\\.2/configs/([^/]+)",
             Access::kGame, [&backend](const Call& call) {
               std::lock_guard lock(backend.mutex);
               auto it = backend.store.configs.find(call.Segment(1));
               // An unknown tag is a 404 naming it, not an empty configuration; the iterator stays
               // valid below because the lock is still held.
               if (it == backend.store.configs.end()) {
                 throw HttpError(404, "No configuration tagged " + call.Segment(1));
               }
               return JsonReply(GameConfig(it->first, it->second));
             });
}

}  // namespace devserver

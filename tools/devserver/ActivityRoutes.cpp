/*
 * Registers two POST routes that differ only in where the device identifier comes from: the
 * token's user for Create, the query for Save. Both build a record and pass it to a common helper,
 * which stamps it with the server's clock, appends it to the store and echoes it with its number.
 */
#include "tools/devserver/ActivityRoutes.h"

#include <boost/json/serialize.hpp>

namespace devserver {
namespace {

// Keeps the record and answers with it.
Reply Keep(Backend& backend, ActivityRecord record) {
  // The echo is filled before the lock and before `record` is moved into the store, which leaves
  // its strings unspecified.
  json::Object body;
  body["name"] = record.name;
  body["data"] = record.data;
  body["deviceId"] = record.deviceId;
  std::lock_guard lock(backend.mutex);
  record.time = backend.Now();
  backend.store.activities.push_back(std::move(record));
  // The size after the append serves as the identifier, so the first record gets 1.
  body["id"] = backend.store.activities.size();
  return {200, boost::json::serialize(body)};
}

}  // namespace

void AddActivityRoutes(Router& router, Backend& backend) {
  router.Add(
      "ActivityRestControllerApi.Create", "POST", "/v1\\.0\\.8/activities", Access::kGameAndUser,
      [&backend](const Call& call) {
        std::string deviceId;
        {
          // The inner block releases the mutex before `Keep` locks it again; a std::mutex locked
          // twice by one thread would deadlock. A user who is not found leaves the identifier
          // empty instead of refusing the call.
          std::lock_guard lock(backend.mutex);
          if (auto* user = backend.store.FindUser(call.userId)) deviceId = *user->DeviceId;
        }
        return Keep(
            backend,
            {call.Query("name"), call.Query("data"), deviceId, call.userId, call.gameId, {}});
      });
  router.Add("ActivityRestControllerApi.Save", "POST", "/v1\\.0\\.8/activities/save",
             Access::kGameOptionalUser, [&backend](const Call& call) {
               std::string deviceId = call.Query("deviceId");
               return Keep(backend, {call.Query("name"),
                                     call.Query("data"),
                                     std::move(deviceId),
                                     call.userId,
                                     call.gameId,
                                     {}});
             });
}

}  // namespace devserver

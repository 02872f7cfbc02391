/*
 * Two POST routes, told apart by the trailing slash, build a ProgressRecord from a JSON body or
 * from the "level" query value and pass it to Keep, which stamps it with the server's clock and
 * appends it under the backend's lock.
 */
#include "tools/devserver/LevelRoutes.h"

#include <charconv>

namespace devserver {
namespace {

using Tarvo::BLevelApi::Model::ProgressLog;

// Keeps the record and answers with the number of the user's records.
Reply Keep(Backend& backend, ProgressRecord record) {
  // Copied first, because the record is moved into the store before the count needs the user id.
  const std::string userId = record.userId;
  std::lock_guard lock(backend.mutex);
  record.time = backend.Now();
  backend.store.progress.push_back(std::move(record));
  std::size_t count = 0;
  // Adds 1 per matching record, not per distinct level: level 3 sent twice answers "2 levels".
  for (const ProgressRecord& r : backend.store.progress) count += r.userId == userId;
  return {200, "Progress saved (" + std::to_string(count) + " levels)", "text/plain"};
}

}  // namespace

void AddLevelRoutes(Router& router, Backend& backend) {
  router.Add("ProgressLogRestControllerApi.SubmitProgress", "POST", "/v1/progress",
             Access::kGameAndUser, [&backend](const Call& call) {
               auto log = ReadBody<ProgressLog>(call);
               // Taken out before the log is moved into the record.
               const std::int32_t level = log.Level;
               return Keep(backend, {call.userId, call.gameId, level, std::move(log), {}});
             });
  router.Add("ProgressLogRestControllerApi.SubmitProgress1", "POST", "/v1/progress/",
             Access::kGameAndUser, [&backend](const Call& call) {
               const std::string text = call.Query("level");
               std::int32_t level = 0;
               const auto [end, error] =
                   std::from_chars(text.data(), text.data() + text.size(), level);
               // The whole text must be a number that fits 32 bits: "12" passes, while "12x", an
               // empty text and "3000000000" are answered with 400.
               if (error != std::errc() || end != text.data() + text.size()) {
                 throw HttpError(400, "level is not a number: " + text);
               }
               return Keep(backend, {call.userId, call.gameId, level, std::nullopt, {}});
             });
}

}  // namespace devserver

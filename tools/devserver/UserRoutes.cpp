/*
 * Registers the user, profile and wallet routes as lambdas that hold the backend by reference, so
 * the backend must outlive their use by the router. A handler first reads and checks what it needs
 * from the query, path or body, and only then locks the backend, finds the caller by call.userId,
 * changes the store and builds the reply. The reply is built before the lock is released, because
 * it reads objects that live in the store. Creation fills both the users and the accounts; wallets
 * are kept apart from the users and come into being on first use.
 */
#include "tools/devserver/UserRoutes.h"

#include "backend/services/user/Wallet.h"

namespace devserver {
namespace {

namespace UM = Tarvo::BUserApi::Model;
using backend::runtime::Guid;

// The routes that change a wallet answer with the whole wallet after the change, wrapped in the
// UM::Wallet model.
Reply WalletReply(const json::Object& wallet) { return JsonReply(UM::Wallet(wallet)); }

// The path's wallet key; an empty one is a request error, not a missing route.
std::string KeyOf(const Call& call) {
  std::string key = call.Segment(1);
  if (key.empty()) throw HttpError(400, "A wallet key cannot be empty");
  return key;
}

// The token's user's wallet; under the backend's lock.
json::Object& WalletOf(Backend& backend, const Call& call) {
  // The result is not used; the call comes first so that, if it throws, the line below adds no
  // wallet for that id.
  backend.UserOf(call.userId);
  // Indexing creates an empty wallet for a user who has none yet, so even a read can add one. The
  // reference points into the store and must not be used after the lock is released.
  return backend.store.wallets[call.userId];
}

}  // namespace

void AddUserRoutes(Router& router, Backend& backend) {
  // A device has one user: creating it again gives the same user, with the new advertising id.
  router.Add("UserRestControllerApi.Create", "POST", "/v3/users", Access::kGameOptionalUser,
             [&backend](const Call& call) {
               const std::string deviceId = call.Query("deviceId");
               const std::string vendorAdId = call.Query("vendorAdId");
               if (deviceId.empty()) throw HttpError(400, "deviceId must not be blank");
               std::lock_guard lock(backend.mutex);
               // The search and the insertion below share one lock, so two simultaneous requests
               // for the same device cannot create two users.
               if (UM::User* existing = backend.store.FindUserByDevice(deviceId)) {
                 // The new value replaces the old one even when the query gave none and it is
                 // empty.
                 existing->VendorAdId = vendorAdId;
                 return JsonReply(*existing);
               }
               const Guid id = Guid::NewGuid();
               // An id whose text starts with 1b4e28ba gives the name player-1b4e28ba, which also
               // goes into the new profile.
               const std::string name = "player-" + id.ToString().substr(0, 8);
               UM::User user(id, name, deviceId, vendorAdId, UM::User::RegionEnum::WORLDWIDE,
                             UM::User::PlatformEnum::ANDROID, call.gameId, UM::Profile(name, ""),
                             json::Object());
               backend.store.users.emplace(id.ToString(), user);
               // Entered under the same lock as the user, so no other handler that takes the lock
               // finds one without the other.
               backend.store.accounts[deviceId] = {deviceId, id.ToString()};
               return JsonReply(user);
             });
  router.Add("UserRestControllerApi.User", "GET", "/v3/users", Access::kGameAndUser,
             [&backend](const Call& call) {
               std::lock_guard lock(backend.mutex);
               return JsonReply(backend.UserOf(call.userId));
             });
  router.Add("UserRestControllerApi.Update", "PUT", "/v3/users", Access::kGameAndUser,
             [&backend](const Call& call) {
               const std::string username = call.Query("username");
               const std::string vendorAdId = call.Query("vendorAdId");
               if (username.empty()) throw HttpError(400, "username must not be blank");
               std::lock_guard lock(backend.mutex);
               UM::User& user = backend.UserOf(call.userId);
               // Only the user's own name changes; the Profile, built with the same name at
               // creation, stays as it is.
               user.Username = username;
               user.VendorAdId = vendorAdId;
               return JsonReply(user);
             });

  router.Add("ProfileRestControllerApi.Get2", "GET", "/v1/profiles", Access::kGameAndUser,
             [&backend](const Call& call) {
               std::lock_guard lock(backend.mutex);
               return JsonReply(backend.UserOf(call.userId).Profile);
             });
  router.Add("ProfileRestControllerApi.Update2", "PUT", "/v1/profiles", Access::kGameAndUser,
             [&backend](const Call& call) {
               // Parsed before locking, so a slow or rejected body does not hold up other
               // requests.
               const auto profile = ReadBody<UM::Profile>(call);
               std::lock_guard lock(backend.mutex);
               // Replaces the profile as a whole; nothing of the old one is merged in.
               backend.UserOf(call.userId).Profile = profile;
               return JsonReply(profile);
             });

  router.Add("WalletRestControllerApi.Get", "GET", "/v1/wallets", Access::kGameAndUser,
             [&backend](const Call& call) {
               std::lock_guard lock(backend.mutex);
               // Sends the bare object, without the UM::Wallet wrapping that the writing routes
               // use.
               return JsonReply(WalletOf(backend, call));
             });
  // The star in the pattern also accepts an empty segment, which is what lets KeyOf answer 400 for
  // it.
  router.Add("WalletRestControllerApi.Get1", "GET", "/v1/wallets/([^/]*)", Access::kGameAndUser,
             [&backend](const Call& call) {
               const std::string key = KeyOf(call);
               std::lock_guard lock(backend.mutex);
               const json::Object& wallet = WalletOf(backend, call);
               // if_contains gives null for an absent key and, unlike indexing, does not insert
               // it.
               const json::Value* value = wallet.if_contains(key);
               if (value == nullptr) throw HttpError(404, "No wallet entry " + key);
               return JsonReply(*value);
             });
  router.Add("WalletRestControllerApi.Put", "PUT", "/v1/wallets/([^/]*)", Access::kGameAndUser,
             [&backend](const Call& call) {
               const std::string key = KeyOf(call);
               // The body has to be a JSON object; it becomes the value of this one key, replacing
               // any earlier value whole.
               const auto entry = ReadBody<json::Object>(call);
               std::lock_guard lock(backend.mutex);
               json::Object& wallet = WalletOf(backend, call);
               wallet[key] = entry;
               return WalletReply(wallet);
             });
  router.Add("WalletRestControllerApi.Update1", "PUT", "/v1/wallets", Access::kGameAndUser,
             [&backend](const Call& call) {
               const auto entries = ReadBody<json::Object>(call);
               std::lock_guard lock(backend.mutex);
               json::Object& wallet = WalletOf(backend, call);
               // Merges at the top level: {"a":1,"b":2} updated with {"b":3,"c":4} becomes
               // {"a":1,"b":3,"c":4}. Keys not sent are kept, and a null is stored as a value, not
               // taken as a removal.
               for (const auto& entry : entries) wallet[entry.key()] = entry.value();
               return WalletReply(wallet);
             });
  router.Add("WalletRestControllerApi.Delete", "DELETE", "/v1/wallets/([^/]*)",
             Access::kGameAndUser, [&backend](const Call& call) {
               const std::string key = KeyOf(call);
               std::lock_guard lock(backend.mutex);
               json::Object& wallet = WalletOf(backend, call);
               // erase returns the number of entries removed, so deleting the same key a second
               // time gives 404.
               if (!wallet.erase(key)) throw HttpError(404, "No wallet entry " + key);
               return WalletReply(wallet);
             });
}

}  // namespace devserver

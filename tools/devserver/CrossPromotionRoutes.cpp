/*
 * Serves the life of a promotion record: created as PENDING by the promoting game, set to LAUNCHED
 * when the promoted game reports a launch, and set to REWARDED by an award from either side. The
 * calling game comes from the token and is the source in some routes and the promoted game in
 * others, so the two roles must not be mixed up. Handlers lock the backend before they call the
 * helpers that search or change the store, and those helpers do not lock for themselves. Failures
 * are thrown as HttpError with the status to answer.
 */
#include "tools/devserver/CrossPromotionRoutes.h"

#include <algorithm>

#include "backend/services/crosspromotion/SseEmitter.h"

namespace devserver {
namespace {

namespace XM = Tarvo::BCrossPromotionApi::Model;
using backend::runtime::Guid;
using Status = XM::PromotionStatusEnum;

// A 2x2 orange PNG: every promotion's icon.
constexpr unsigned char kIcon[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd,
    0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8,
    0xd0, 0xa3, 0x01, 0x44, 0x0c, 0x10, 0x0a, 0x00, 0x31, 0x1e, 0x06, 0x91, 0xf7, 0x7c, 0x20,
    0x3a, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// How long a listener registration lasts, in milliseconds.
constexpr std::int64_t kListenerTimeout = 60000;

// The catalogue's record of a game, or a plain one for a game the catalogue does not know.
XM::Game GameRecord(const Store& store, const Guid& id) {
  // The fallback lets a calling game that is missing from the catalogue still appear as the source
  // of a promotion.
  for (const XM::Game& game : store.games) {
    if (game.Id == id) return game;
  }
  return XM::Game(id, "Game " + id.ToString().substr(0, 8), "");
}

Guid GameParameter(const Call& call) {
  const std::string text = call.Query("game");
  // `TryParse` lets malformed client input become a 400. The handlers call this before they lock,
  // as it touches nothing in the store.
  const std::optional<Guid> game = Guid::TryParse(text);
  if (!game) throw HttpError(400, "game is not a game identifier: " + text);
  return *game;
}

bool OfPlayer(const XM::CrossPromotion& promotion, const Tarvo::BUserApi::Model::User& user) {
  // A record without a user belongs to nobody. The user's identifier is not compared, so two
  // accounts on one device share their records.
  return promotion.User && promotion.User->DeviceId == user.DeviceId;
}

// The player's record of the promotion of `game` by the calling game; the end when there is none.
std::vector<XM::CrossPromotion>::iterator Lookup(Backend& backend, const Call& call,
                                                 const Guid& game) {
  // The caller must hold the backend's mutex, and keep holding it while it uses the iterator,
  // which an append to or erase from the vector can invalidate. Throws a 401 when the token's user
  // is gone.
  const auto& user = backend.UserOf(call.userId);
  const Guid source = Guid::Parse(call.gameId);
  auto& promotions = backend.store.promotions;
  return std::find_if(promotions.begin(), promotions.end(), [&](const XM::CrossPromotion& p) {
    // Direction counts: the caller must be the source. If A promotes B, a call from A about B
    // finds the record, while a call from B about A does not.
    return OfPlayer(p, user) && p.Source->Id == source && p.Game->Id == game;
  });
}

// As Lookup; 404 when there is none.
std::vector<XM::CrossPromotion>::iterator Existing(Backend& backend, const Call& call,
                                                   const Guid& game) {
  auto it = Lookup(backend, call, game);
  if (it == backend.store.promotions.end()) {
    throw HttpError(404, "No promotion of game " + game.ToString());
  }
  return it;
}

// Rewards a launched promotion, once.
Reply Reward(XM::CrossPromotion& promotion) {
  // A promotion that is neither pending nor rewarded passes both checks. `promotion` refers to the
  // stored record, so the new status persists and a second call meets the REWARDED conflict; the
  // caller's lock keeps two awards from both succeeding.
  if (promotion.Status == Status::PENDING) {
    throw HttpError(409, "The promoted game has not been launched yet");
  }
  if (promotion.Status == Status::REWARDED) throw HttpError(409, "The promotion was rewarded");
  promotion.Status = Status::REWARDED;
  return JsonReply(promotion);
}

}  // namespace

void AddCrossPromotionRoutes(Router& router, Backend& backend) {
  router.Add("CrossPromotionRestControllerV2Api.Launch", "PUT", "/v2/cross-promotions/launch",
             Access::kGameAndUser, [&backend](const Call& call) {
               std::lock_guard lock(backend.mutex);
               const auto& user = backend.UserOf(call.userId);
               const Guid game = Guid::Parse(call.gameId);
               // Logged even when no promotion matches, so the list also holds ordinary launches.
               // A missing user has already thrown above and is not logged.
               backend.store.launches.push_back({call.userId, call.gameId, backend.Now()});
               // There is no early exit: if games A and C both promoted B to this player, one
               // launch of B moves both records on. Records already launched or rewarded are left
               // alone, so a later launch cannot make a reward available again.
               for (XM::CrossPromotion& promotion : backend.store.promotions) {
                 if (OfPlayer(promotion, user) && promotion.Game->Id == game &&
                     promotion.Status == Status::PENDING) {
                   promotion.Status = Status::LAUNCHED;
                 }
               }
               return Reply{200, ""};
             });
  router.Add("CrossPromotionRestControllerV2Api.ListCrossPromotionInfos", "GET",
             "/v2/cross-promotions/promotions", Access::kGameAndUser, [&backend](const Call& call) {
               std::lock_guard lock(backend.mutex);
               const Guid game = Guid::Parse(call.gameId);
               const XM::Game source = GameRecord(backend.store, game);
               std::vector<XM::CrossPromotionInfo> offered;
               for (const XM::CrossPromotionInfo& info : backend.store.promotionInfos) {
                 // The calling game is left out of its own offers.
                 if (info.Game->Id == game) continue;
                 offered.push_back(info);
                 // Only the copy in the answer gets the caller as its source; the store's entry is
                 // shared by all callers and stays as it was.
                 offered.back().Source = source;
               }
               return JsonReply(offered);
             });
  router.Add("CrossPromotionRestControllerV2Api.Create", "POST", "/v2/cross-promotions",
             Access::kGameAndUser, [&backend](const Call& call) {
               const Guid game = GameParameter(call);
               std::lock_guard lock(backend.mutex);
               const Guid source = Guid::Parse(call.gameId);
               if (game == source) throw HttpError(400, "A game does not promote itself");
               const auto& games = backend.store.games;
               // The promoted game must be in the catalogue, unlike the source, for which
               // `GameRecord` can make up a plain record.
               if (std::none_of(games.begin(), games.end(),
                                [&](const XM::Game& g) { return g.Id == game; })) {
                 throw HttpError(404, "No game " + game.ToString());
               }
               // Creating twice is harmless: the existing record is returned with whatever status
               // it has, so a repeated request neither duplicates it nor turns a rewarded
               // promotion back to pending. The search and the append below share one lock, so two
               // simultaneous requests cannot both append.
               if (auto it = Lookup(backend, call, game); it != backend.store.promotions.end()) {
                 return JsonReply(*it);
               }
               const XM::CrossPromotion promotion(
                   Guid::NewGuid(), GameRecord(backend.store, source),
                   GameRecord(backend.store, game), backend.UserOf(call.userId), Status::PENDING,
                   XM::CrossPromotion::TypeEnum::_1);
               backend.store.promotions.push_back(promotion);
               return JsonReply(promotion);
             });
  router.Add("CrossPromotionRestControllerV2Api.Award", "PUT", "/v2/cross-promotions/award",
             Access::kGameAndUser, [&backend](const Call& call) {
               const Guid game = GameParameter(call);
               std::lock_guard lock(backend.mutex);
               // Here the caller is the promoting game, as `Existing` looks for it as the source.
               return Reward(*Existing(backend, call, game));
             });
  // From the promoted game: rewards the launched promotion that brought the player to it.
  router.Add("CrossPromotionRestControllerV2Api.AwardTargetGame", "PUT",
             "/v2/cross-promotions/award-target", Access::kGameAndUser,
             [&backend](const Call& call) {
               std::lock_guard lock(backend.mutex);
               const auto& user = backend.UserOf(call.userId);
               const Guid game = Guid::Parse(call.gameId);
               // Here the caller is the promoted game, so the match is on `Game` and the source
               // may be any. One call rewards the first launched record and returns; with two
               // sources, a second call rewards the other and a third gets the 404.
               for (XM::CrossPromotion& promotion : backend.store.promotions) {
                 if (OfPlayer(promotion, user) && promotion.Game->Id == game &&
                     promotion.Status == Status::LAUNCHED) {
                   return Reward(promotion);
                 }
               }
               throw HttpError(404, "No launched promotion of this game");
             });
  router.Add("CrossPromotionRestControllerV2Api.FindAll", "GET", "/v2/cross-promotions",
             Access::kGameAndUser, [&backend](const Call& call) {
               std::lock_guard lock(backend.mutex);
               const auto& user = backend.UserOf(call.userId);
               std::vector<XM::CrossPromotion> found;
               for (const XM::CrossPromotion& promotion : backend.store.promotions) {
                 // Not narrowed to the calling game: the player's promotions from all source games
                 // are returned.
                 if (OfPlayer(promotion, user)) found.push_back(promotion);
               }
               return JsonReply(found);
             });
  router.Add("CrossPromotionRestControllerV2Api.Delete", "DELETE", "/v2/cross-promotions",
             Access::kGameAndUser, [&backend](const Call& call) {
               const Guid game = GameParameter(call);
               std::lock_guard lock(backend.mutex);
               // `Existing` throws its 404 before anything is erased. Once the record is gone, a
               // new Create starts again from PENDING.
               backend.store.promotions.erase(Existing(backend, call, game));
               return Reply{200, ""};
             });
  // Captures no backend: the path's last segment may be empty and is not read, and nothing is
  // stored.
  router.Add("CrossPromotionRestControllerV2Api.ListenEvents", "GET",
             "/v2/cross-promotions/listen/([^/]*)", Access::kGameAndUser,
             [](const Call&) { return JsonReply(XM::SseEmitter(kListenerTimeout)); });
  router.Add("CrossPromotion.Icon", "GET", "/icons/[^/]+\\.png", Access::kOpen, [](const Call&) {
    // The length is passed explicitly because the image contains zero bytes, at the first of which
    // a string built from the pointer alone would end. The requested icon name is ignored.
    return Reply{200, std::string(reinterpret_cast<const char*>(kIcon), sizeof kIcon), "image/png"};
  });
}

}  // namespace devserver

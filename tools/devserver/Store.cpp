/*
 * Looks users up and fills an empty store with its starting data. Seed turns the constant tables
 * into model objects: games come first, because the promotions refer to them by index, and the
 * tournaments share one season. The functions take no lock, so callers hold the server's lock
 * during the call and while they use a returned pointer.
 */
#include "tools/devserver/Store.h"

#include "backend/runtime/DateTimeOffset.h"
#include "json/Serializer.h"

namespace devserver {
namespace {

namespace XM = Tarvo::BCrossPromotionApi::Model;
namespace TM = Tarvo::BTournamentApi::Model;
using backend::runtime::DateTimeOffset;
using backend::runtime::Guid;

struct GameSeed {
  const char* id;
  const char* name;
  const char* description;
};

constexpr GameSeed kGames[] = {
    {"3f9a1c2e-5b7d-4e8f-a1b2-c3d4e5f60001", "Harbor Tales",
     "Build a fishing village, one story at a time."},
    {"3f9a1c2e-5b7d-4e8f-a1b2-c3d4e5f60002", "Lantern Quest",
     "Light the way through a forest of puzzles."},
    {"3f9a1c2e-5b7d-4e8f-a1b2-c3d4e5f60003", "Garden Kingdom", "Grow a royal garden tile by tile."},
};

struct PromotionSeed {
  const char* id;
  // An index into kGames, and into Store::games once Seed has copied that table in the same order.
  std::size_t game;
  XM::CrossPromotionInfo::LanguageEnum language;
  backend::services::PlatformEnum platform;
};

using Language = XM::CrossPromotionInfo::LanguageEnum;
using backend::services::PlatformEnum;

// Two promotions the game's filter keeps (English, Android) and two it leaves out.
constexpr PromotionSeed kPromotions[] = {
    {"5e0b7a31-9c2d-4f1e-8a6b-7c8d9e0f1001", 0, Language::EN, PlatformEnum::ANDROID},
    {"5e0b7a31-9c2d-4f1e-8a6b-7c8d9e0f1002", 1, Language::EN, PlatformEnum::ANDROID},
    {"5e0b7a31-9c2d-4f1e-8a6b-7c8d9e0f1003", 1, Language::FR, PlatformEnum::ANDROID},
    {"5e0b7a31-9c2d-4f1e-8a6b-7c8d9e0f1004", 2, Language::EN, PlatformEnum::IOS},
};

TM::DateRange SeasonRange() {
  return TM::DateRange(DateTimeOffset::Parse("2024-01-01T00:00:00Z"),
                       DateTimeOffset::Parse("2099-12-31T23:59:59Z"));
}

}  // namespace

Tarvo::BUserApi::Model::User* Store::FindUser(std::string_view id) {
  // The map's comparison takes a std::string, so the view is copied for the lookup. The returned
  // pointer stays valid while other users are added, until this user is erased.
  auto it = users.find(std::string(id));
  return it == users.end() ? nullptr : &it->second;
}

Tarvo::BUserApi::Model::User* Store::FindUserByDevice(std::string_view deviceId) {
  // A scan over the users in order of their id text. If two share a device, the first in that
  // order is returned.
  for (auto& [id, user] : users) {
    if (user.DeviceId == deviceId) return &user;
  }
  return nullptr;
}

// Call it once, on an empty store: a second call would overwrite the two configurations but append
// the games, promotions and tournaments again.
void Store::Seed(const std::string& origin) {
  configs["main"] =
      json::Serializer::Parse(R"({"welcomeCoins":100,"dailyRewards":[10,20,30,50],)"
                              R"("features":{"tournaments":true,"crossPromotion":true}})")
          .as_object();
  configs["ads"] =
      json::Serializer::Parse(R"({"interstitialIntervalSeconds":120,"rewardedEnabled":true})")
          .as_object();

  for (const GameSeed& game : kGames) {
    games.emplace_back(Guid::Parse(game.id), game.name, game.description);
  }
  for (const PromotionSeed& seed : kPromotions) {
    // Index 1 gives "Lantern Quest", provided that games was empty before the loop above. The
    // reference holds because this loop adds nothing to games.
    const XM::Game& game = games[seed.game];
    const std::string icon = origin + "/icons/" + game.Id.ToString();
    // A seed names one game, which fills both game arguments. The icon addresses share one stem
    // ending in the game's id, to which ".png", "-small.png" and "-large.png" are added.
    promotionInfos.emplace_back(Guid::Parse(seed.id), game, game, seed.language, seed.platform,
                                game.Name, icon + ".png", origin + "/track/" + game.Id.ToString(),
                                XM::PromotionStatusEnum::DEFAULT,
                                XM::CrossPromotionInfo::IconMap{{"small", icon + "-small.png"},
                                                                {"large", icon + "-large.png"}});
  }

  using Day = TM::Tournament::EventDaysEnum;
  // The two numbers are lengths in minutes, and 1440 is a whole day.
  tournaments.emplace_back(Guid::Parse("8c1d2e3f-4a5b-4c6d-9e7f-8091a2b3c401"), "Daily Cup",
                           std::vector<Day>{Day::MONDAY, Day::TUESDAY, Day::WEDNESDAY,
                                            Day::THURSDAY, Day::FRIDAY, Day::SATURDAY, Day::SUNDAY},
                           1440, 60, backend::services::RegionEnum::WORLDWIDE, SeasonRange());
  tournaments.emplace_back(Guid::Parse("8c1d2e3f-4a5b-4c6d-9e7f-8091a2b3c402"), "Weekend Cup",
                           std::vector<Day>{Day::SATURDAY, Day::SUNDAY}, 1440, 30,
                           backend::services::RegionEnum::WORLDWIDE, SeasonRange());
}

}  // namespace devserver

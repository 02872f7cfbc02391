// The main paths of each service package, driven through its endpoints.
#include <gtest/gtest.h>

#include <chrono>

#include "backend/services/activity/ActivityRestControllerApi.h"
#include "backend/services/config/GameConfigRestControllerApi.h"
#include "backend/services/crosspromotion/CrossPromotionRestControllerV2Api.h"
#include "backend/services/level/ProgressLogRestControllerApi.h"
#include "backend/services/tournament/RegionRestControllerApi.h"
#include "backend/services/tournament/TournamentRestControllerApi.h"
#include "backend/services/user/ProfileRestControllerApi.h"
#include "backend/services/user/WalletRestControllerApi.h"
#include "tests/tools/devserver/DevServerFixture.h"

namespace devserver::testing {
namespace {

namespace UA = Tarvo::BUserApi::Api;
namespace UM = Tarvo::BUserApi::Model;
namespace AA = Tarvo::BActivityApi::Api;
namespace CA = Tarvo::BConfigApi::Api;
namespace LA = Tarvo::BLevelApi::Api;
namespace LM = Tarvo::BLevelApi::Model;
namespace XA = Tarvo::BCrossPromotionApi::Api;
namespace XM = Tarvo::BCrossPromotionApi::Model;
namespace TA = Tarvo::BTournamentApi::Api;
namespace TM = Tarvo::BTournamentApi::Model;
using backend::runtime::Guid;
using namespace std::chrono_literals;

using Services = DevServerTest;

TEST_F(Services, UserProfileAndWallet) {
  const Player player = NewPlayer("device-1");
  EXPECT_EQ(player.user.Game, kGame);
  EXPECT_EQ(player.user.VendorAdId, "ad-device-1");
  // The device's user again, with the new advertising identifier.
  EXPECT_EQ(Api<UA::UserRestControllerApi>("")->Create("device-1", "ad-2")->Id, player.user.Id);
  // Creating a user needs no token but does need a device, so an empty identifier is a 400 and not
  // a 401.
  EXPECT_EQ(StatusOf([&] { Api<UA::UserRestControllerApi>("")->Create("", "ad"); }), 400);

  auto users = Api<UA::UserRestControllerApi>(player.access);
  EXPECT_EQ(users->Update("Ann", "ad-3")->Username, "Ann");
  // Read back with a call of its own, which shows that "ad-3" was stored and not merely echoed by
  // Update.
  EXPECT_EQ(users->User()->VendorAdId, "ad-3");

  auto profiles = Api<UA::ProfileRestControllerApi>(player.access);
  profiles->Update2(UM::Profile("Annie", "https://icons.invalid/a.png"));
  EXPECT_EQ(profiles->Get2()->DisplayName, "Annie");
  // The profile has its own endpoint but belongs to the user, so what Update2 wrote shows up in
  // the user as well.
  EXPECT_EQ(users->User()->Profile->AvatarIconUrl, "https://icons.invalid/a.png");

  auto wallet = Api<UA::WalletRestControllerApi>(player.access);
  EXPECT_TRUE(wallet->Get().empty());
  wallet->Put("coins", json::Object{{"gold", 5}});
  // Update1 merges its object into the wallet: "gems" joins "coins", which makes two entries.
  // Deleting "coins" then leaves one.
  const auto updated = wallet->Update1(json::Object{{"gems", 2}});
  EXPECT_EQ(updated->Data->size(), 2u);
  EXPECT_EQ(wallet->Get1("coins"), json::Value(json::Object{{"gold", 5}}));
  EXPECT_EQ(wallet->Delete("coins")->Data->size(), 1u);
  EXPECT_EQ(StatusOf([&] { wallet->Get1("coins"); }), 404);
  EXPECT_EQ(wallet->Get().at("gems"), json::Value(2));
  // An empty key is the service's refusal, not a missing operation.
  for (const auto& method : {backend::http::HttpMethod::Get(), backend::http::HttpMethod::Put(),
                             backend::http::HttpMethod::Delete()}) {
    // Built by hand, so the game and the token, which the endpoints otherwise take from their
    // configuration, are added as headers. Nothing follows the last slash, and that is the empty
    // key.
    auto request = std::make_shared<backend::http::HttpRequestMessage>(
        method, backend::http::Uri(server_.Origin() + "/v1/wallets/"));
    request->Headers.Add("X-GAME-ID", kGame);
    request->Headers.Add("Authorization", "Bearer " + player.access);
    if (!(method == backend::http::HttpMethod::Get()))
      request->Content = backend::http::HttpContent::Text("{}", "application/json");
    const auto answer = http_.Send(request);
    EXPECT_EQ(answer.StatusCode, 400) << method.Method();
    // The text tells this refusal from another 400, such as the one for a missing game.
    EXPECT_NE(answer.Content->Body.find("A wallet key cannot be empty"), std::string::npos);
  }
}

TEST_F(Services, ActivitiesAreRecordedForTheUserOrTheDevice) {
  const Player player = NewPlayer("device-1");
  // No device is passed here; the server finds "device-1" through the user of the token.
  Api<AA::ActivityRestControllerApi>(player.access)->Create("DIRECT_LAUNCH", "");
  // Save names its device and carries no token, so the entry has no user. The text holds "&", "="
  // and a letter outside ASCII, so a slip in escaping the request would change what is stored.
  Api<AA::ActivityRestControllerApi>("")->Save("device-9", "MAX_RETRIES_ERROR", "a & b = ü");
  server_.Inspect([&](const Store& store) {
    // A failed ASSERT returns from the lambda only, which is enough to keep the indexes below in
    // range.
    ASSERT_EQ(store.activities.size(), 2u);
    EXPECT_EQ(store.activities[0].name, "DIRECT_LAUNCH");
    EXPECT_EQ(store.activities[0].userId, player.user.Id.ToString());
    EXPECT_EQ(store.activities[0].deviceId, "device-1");
    EXPECT_EQ(store.activities[0].gameId, kGame);
    EXPECT_EQ(store.activities[1].deviceId, "device-9");
    EXPECT_EQ(store.activities[1].data, "a & b = ü");
    EXPECT_TRUE(store.activities[1].userId.empty());
  });
}

TEST_F(Services, ConfigurationsComeFromTheStore) {
  auto configs = Api<CA::GameConfigRestControllerApi>("");
  EXPECT_EQ(configs->GameConfig("main")->Data->at("welcomeCoins"), json::Value(100));
  EXPECT_EQ(StatusOf([&] { configs->GameConfig("none"); }), 404);
  // The blank in the tag has to survive the way through the address, where it must be escaped, to
  // the lookup in the store.
  server_.Modify([](Store& store) { store.configs["main menu"] = json::Object{{"x", true}}; });
  EXPECT_EQ(configs->GameConfig("main menu")->Tag, "main menu");
  EXPECT_EQ(configs->GetAllConfigs().size(), 3u);
  const auto list = configs->ListConfigs();
  // The store begins with "ads" and "main"; the tag added above is the third.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Tag, "ads");
}

TEST_F(Services, ProgressIsStored) {
  const Player player = NewPlayer("device-1");
  auto levels = Api<LA::ProgressLogRestControllerApi>(player.access);
  levels->SubmitProgress(LM::ProgressLog(7, LM::ProgressLog::LevelTypeEnum::_2,
                                         LM::ProgressLog::PlatformEnum::ANDROID, "organic", "none",
                                         "store", false));
  // A level on its own is stored without a log, unlike the full entry before it, and a negative
  // one is kept as it is.
  levels->SubmitProgress1(-3);
  EXPECT_EQ(StatusOf([&] { Api<LA::ProgressLogRestControllerApi>("")->SubmitProgress1(1); }), 401);
  server_.Inspect([&](const Store& store) {
    // Three submissions were made, but the one without a token was refused and left no entry.
    ASSERT_EQ(store.progress.size(), 2u);
    EXPECT_EQ(store.progress[0].userId, player.user.Id.ToString());
    EXPECT_EQ(store.progress[0].level, 7);
    EXPECT_EQ(store.progress[0].log->LevelType, LM::ProgressLog::LevelTypeEnum::_2);
    EXPECT_EQ(store.progress[1].level, -3);
    EXPECT_FALSE(store.progress[1].log);
  });
}

TEST_F(Services, PromotionIsCreatedLaunchedAndRewardedOnce) {
  const Player player = NewPlayer("device-1");
  // These identifiers must match games in the server's store, as Create answers 404 for an unknown
  // one.
  const Guid harbor = Guid::Parse("3f9a1c2e-5b7d-4e8f-a1b2-c3d4e5f60001");
  const Guid lantern = Guid::Parse("3f9a1c2e-5b7d-4e8f-a1b2-c3d4e5f60002");
  auto here = Api<XA::CrossPromotionRestControllerV2Api>(player.access);
  const auto infos = here->ListCrossPromotionInfos();
  ASSERT_EQ(infos.size(), 4u);
  EXPECT_EQ(infos[0].Source->Id.ToString(), kGame);
  EXPECT_EQ(infos[0].Game->Name, "Harbor Tales");

  EXPECT_EQ(here->Create(harbor)->Status, XM::PromotionStatusEnum::PENDING);
  // Award asks for a launched promotion, and this one is still PENDING. The order is PENDING,
  // LAUNCHED, REWARDED, and a step out of turn is a 409.
  EXPECT_EQ(StatusOf([&] { here->Award(harbor); }), 409) << "not launched yet";
  EXPECT_EQ(StatusOf([&] { here->Create(Guid::NewGuid()); }), 404);

  // The promoted game reports its launch with the same player's token.
  auto inHarbor = Api<XA::CrossPromotionRestControllerV2Api>(player.access, harbor.ToString());
  // Launch takes no argument: the game comes from the header and the player from the token. Hence
  // the second endpoint with the same token but Harbor's identifier.
  inHarbor->Launch();
  EXPECT_EQ(here->FindAll().at(0).Status, XM::PromotionStatusEnum::LAUNCHED);
  EXPECT_EQ(inHarbor->ListCrossPromotionInfos().size(), 3u) << "a game is not offered itself";
  EXPECT_EQ(here->Award(harbor)->Status, XM::PromotionStatusEnum::REWARDED);
  EXPECT_EQ(StatusOf([&] { here->Award(harbor); }), 409) << "rewarded once";
  // Harbor's promotion has already been rewarded from the source side, so no launched one is left
  // for the target side to reward: 404, not 409.
  EXPECT_EQ(StatusOf([&] { inHarbor->AwardTargetGame(); }), 404);

  // The target side rewards the launched promotion that brought the player.
  here->Create(lantern);
  auto inLantern = Api<XA::CrossPromotionRestControllerV2Api>(player.access, lantern.ToString());
  inLantern->Launch();
  // Nobody has rewarded Lantern's promotion yet, so here the target side finds it.
  EXPECT_EQ(inLantern->AwardTargetGame()->Game->Id, lantern);

  here->Delete(harbor);
  // Of the two promotions only Lantern's is left.
  EXPECT_EQ(here->FindAll().size(), 1u);
  EXPECT_EQ(StatusOf([&] { here->Delete(harbor); }), 404);
  EXPECT_EQ(here->ListenEvents("device-1")->Timeout, 60000);
  // Deleting Harbor's promotion did not remove its launch, so both launches are still on record.
  server_.Inspect([](const Store& store) { EXPECT_EQ(store.launches.size(), 2u); });
}

class Tournaments : public DevServerTest {
 protected:
  static constexpr const char* kDaily = "Daily Cup";
};

TEST_F(Tournaments, PlayersJoinScoreRankAndLeave) {
  const Player ann = NewPlayer("device-1");
  const Player bob = NewPlayer("device-2");
  auto annApi = Api<TA::TournamentRestControllerApi>(ann.access);
  auto bobApi = Api<TA::TournamentRestControllerApi>(bob.access);

  const auto regions = Api<TA::RegionRestControllerApi>("", "")->Regions();
  EXPECT_EQ(regions.size(), 49u);
  EXPECT_EQ(regions.at(45), "WORLD_WIDE");
  ASSERT_EQ(annApi->Tournaments().size(), 2u);
  EXPECT_TRUE(annApi->TournamentsOfMine().empty());

  const auto annPlayer = annApi->JoinTournament(kDaily);
  EXPECT_EQ(annPlayer->Match->Status, TM::Match::StatusEnum::PENDING);
  // A second join is no error and makes no second player; it returns the one already in the match.
  EXPECT_EQ(annApi->JoinTournament(kDaily)->Id, annPlayer->Id) << "joining again";
  // Bob joins by the tournament's Id where Ann used its name. Both lead to the same match, which
  // his joining starts.
  const auto bobPlayer = bobApi->JoinTournament(annApi->Tournaments()[0].Id.ToString());
  EXPECT_EQ(bobPlayer->Match->Id, annPlayer->Match->Id);
  EXPECT_EQ(bobPlayer->Match->Status, TM::Match::StatusEnum::STARTED);
  EXPECT_EQ(annApi->ActivePlayer(kDaily)->Id, annPlayer->Id);
  EXPECT_EQ(annApi->TournamentsOfMine().size(), 1u);

  EXPECT_EQ(annApi->SubmitScore(annPlayer->Id.ToString(), 120)->Score, 120);
  bobApi->SubmitScore(bobPlayer->Id.ToString(), 300);
  // Ann's token with Bob's player: the player exists but is not hers, so the answer is 403 and not
  // 404.
  EXPECT_EQ(StatusOf([&] { annApi->SubmitScore(bobPlayer->Id.ToString(), 1); }), 403);
  const std::string match = annPlayer->Match->Id.ToString();
  const auto ranks = annApi->RanksOfMatch(match);
  ASSERT_EQ(ranks.size(), 2u);
  // The higher score comes first: Bob's 300 has rank 1, and Ann's 120 follows.
  EXPECT_EQ(ranks[0].VarRank, 1);
  EXPECT_EQ(ranks[0].User->Id, bob.user.Id);
  EXPECT_EQ(ranks[1].Score, 120);
  EXPECT_EQ(annApi->Match(match)->Name, "Daily Cup #1");
  EXPECT_EQ(annApi->LastMatch(kDaily)->Id, annPlayer->Match->Id);

  bobApi->LeaveTournament(kDaily);
  EXPECT_EQ(StatusOf([&] { bobApi->ActivePlayer(kDaily); }), 404);
  // Bob's player is still known but has left the match, so the score is a 409. As the active
  // player he is gone, which gave the 404 above.
  EXPECT_EQ(StatusOf([&] { bobApi->SubmitScore(bobPlayer->Id.ToString(), 1); }), 409);
  EXPECT_EQ(annApi->RanksOfMatch(match).size(), 1u);
  EXPECT_EQ(StatusOf([&] { annApi->JoinTournament("No Cup"); }), 404);
}

TEST_F(Tournaments, EventsAndMatchesFollowTheServerClock) {
  // Set before the player gets tokens, because the clock moves 61 minutes below and a token of 300
  // s would have expired by then.
  server_.SetTokenLifetimes(24h, 24h);
  const Player ann = NewPlayer("device-1");
  auto api = Api<TA::TournamentRestControllerApi>(ann.access);
  const auto info = api->EventInfo(kDaily);
  EXPECT_TRUE(info->Active);
  const auto active = api->ActiveEvent(kDaily);
  EXPECT_EQ(active->DateRange->StartDate, info->EventData->DateRange->StartDate);
  // Events adjoin without a gap: the next one starts at the moment the active one ends.
  EXPECT_EQ(api->NextEvent(kDaily)->DateRange->StartDate.utc, active->DateRange->EndDate.utc);
  EXPECT_LT(api->PreviousEvent(kDaily)->DateRange->StartDate.utc, active->DateRange->StartDate.utc);

  // A tournament whose days leave out today has no event to join.
  server_.Modify([](Store& store) {
    // The copy keeps the valid fields of an existing tournament and needs its own Id and name to
    // be found apart from it. The emplace gives a list of days that is present but empty, so no
    // day matches.
    TM::Tournament quiet = store.tournaments[0];
    quiet.Id = Guid::NewGuid();
    quiet.Name = "Quiet Cup";
    quiet.EventDays.emplace();
    store.tournaments.push_back(quiet);
  });
  // The tournament exists, so joining it is a conflict, 409, and not the 404 that an unknown name
  // gets. Asking for its active event is a 404, as there is none.
  EXPECT_EQ(StatusOf([&] { api->JoinTournament("Quiet Cup"); }), 409);
  EXPECT_EQ(StatusOf([&] { api->ActiveEvent("Quiet Cup"); }), 404);

  const auto player = api->JoinTournament(kDaily);
  // Only the clock moves here, with no call to FinishMatch: 61 minutes take the match past its
  // end, and reading it shows FINISHED. Its player is then no longer active.
  server_.AdvanceClock(61min);
  EXPECT_EQ(api->Match(player->Match->Id.ToString())->Status, TM::Match::StatusEnum::FINISHED);
  EXPECT_EQ(StatusOf([&] { api->ActivePlayer(kDaily); }), 404);
}

}  // namespace
}  // namespace devserver::testing

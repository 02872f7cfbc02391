/*
 * Sends each endpoint operation over real HTTP to a server in the same process, and checks both
 * the request that arrives and the value decoded from the answer. A test sets the reply with
 * Answer, which also forgets earlier requests, then calls an endpoint built by Make, and reads
 * what arrived with Requests; the steps need this order. Call lets one case serve the blocking and
 * the asynchronous form. Further tests cover failures, whole responses, the exception factory,
 * endpoint lifetime and cancellation. The last one reads raw bytes, since parsed headers show
 * neither their order nor a trailing blank.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "async/Cancellation.h"
#include "backend/services/activity/ActivityRestControllerApi.h"
#include "backend/services/config/GameConfigRestControllerApi.h"
#include "backend/services/crosspromotion/CrossPromotionRestControllerV2Api.h"
#include "backend/services/level/ProgressLogRestControllerApi.h"
#include "backend/services/tournament/RegionRestControllerApi.h"
#include "backend/services/tournament/TournamentRestControllerApi.h"
#include "backend/services/user/ProfileRestControllerApi.h"
#include "backend/services/user/UserRestControllerApi.h"
#include "backend/services/user/WalletRestControllerApi.h"
#include "json/Defaults.h"
#include "json/Serializer.h"
#include "tests/backend/runtime/TestServer.h"
#include "tests/backend/services/SampleJson.h"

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
using backend::runtime::ApiExceptionBase;
using backend::runtime::Guid;
using namespace backend::testing;

// A copy made inside the handler, because the request object does not outlive it. The target keeps
// the percent-encoding and the query as they were sent, and the headers keep duplicates, so both
// can be checked.
struct Recorded {
  std::string method;
  std::string target;
  httplib::Headers headers;
  std::string body;
};

// What the headers of an operation hold besides "Accept".
enum class Expect { kBoth, kGameIdOnly, kNone };

// An endpoint of class E over the package configuration the SDK builds, with a key and a prefix
// for "X-GAME-ID" and an access token.
template <class E>
std::unique_ptr<E> Make(const std::string& basePath, std::optional<std::string> token = "tok-1",
                        std::optional<std::string> gameKey = "key") {
  // With the default arguments the endpoint sends "X-GAME-ID: GAME key" and "Authorization: Bearer
  // tok-1", the two values the table test expects.
  auto configuration = std::make_shared<typename E::PackageConfiguration>();
  configuration->SetBasePath(basePath);
  // Without a key the prefix is left out too; a prefix alone would still produce the header, as
  // the raw byte test at the end shows.
  if (gameKey) {
    configuration->AddApiKey("X-GAME-ID", *gameKey);
    configuration->AddApiKeyPrefix("X-GAME-ID", "GAME");
  }
  configuration->SetAccessToken(std::move(token));
  return std::make_unique<E>(
      std::shared_ptr<const typename E::PackageConfiguration>(configuration));
}

// The blocking form or the asynchronous one, waited for.
template <class Sync, class Async>
auto Call(bool async, Sync sync, Async asyncForm) {
  // Only the chosen form runs, so one call means one request. Both returns must have the same
  // type, which makes the compiler check that the task yields what the blocking form returns, void
  // included.
  if (async) return asyncForm().Get();
  return sync();
}

// One handler answers every path and records what it got. The server calls it on a thread of its
// own, so the status, the answer and the record are touched only under the mutex.
class Endpoints : public ::testing::Test {
 protected:
  void SetUp() override {
    // The defaults the SDK works under. The expected request bodies depend on them, and they are
    // cleared in TearDown for the tests that follow.
    json::Defaults::Install(
        {.naming = json::NamingPolicy::kCamelCase, .nulls = json::NullHandling::kIgnore});
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      requests_.push_back({request.method, request.target, request.headers, request.body});
      response.status = status_;
      // The type is JSON even for plain text answers, so the operations that return text cannot be
      // relying on the content type.
      response.set_content(answer_, "application/json");
    };
    server_.server.Get(".*", handler);
    server_.server.Post(".*", handler);
    server_.server.Put(".*", handler);
    server_.server.Delete(".*", handler);
    // Starts last, when the routes for all four methods are in place.
    server_.Start();
  }
  void TearDown() override { json::Defaults::Clear(); }

  // The reply stays in force until the next call of this method, for however many requests.
  // Clearing the record here lets a test count only the requests made since.
  void Answer(int status, std::string body) {
    std::lock_guard lock(mutex_);
    status_ = status;
    answer_ = std::move(body);
    requests_.clear();
  }
  // Returns a copy, so that the caller can look through it without the lock.
  std::vector<Recorded> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // The path part shows that an endpoint puts its own path behind that of the base address instead
  // of replacing it.
  std::string Base() const { return server_.Origin() + "/base"; }

  TestServer server_;

 private:
  std::mutex mutex_;
  int status_ = 200;
  std::string answer_;
  std::vector<Recorded> requests_;
};

// One operation with the request it must send and the answer it gets. The lambda makes the call
// and checks the decoded result; the loop over the cases checks the request, so a lambda need not
// look at it.
struct OperationCase {
  std::string label;
  std::string method;
  std::string target;  // below the server's origin
  // Empty text means that no body is sent, and then no Content-Type header may appear either.
  std::string requestBody;
  Expect headers;
  std::string answer;
  // Calls the operation in the blocking or the asynchronous form and checks its result.
  std::function<void(const std::string& base, bool async)> call;
};

// One entry for each operation. Names with blanks, ampersands, slashes or no text at all are
// chosen to show the encoding, while most results are checked by one telling field.
std::vector<OperationCase> Cases() {
  using Day = TM::Event::DayOfWeekEnum;
  const std::string profile = kProfileJson;
  return {
      {"ProfileRestControllerApi.Get2", "GET", "/base/v1/profiles", "", Expect::kBoth, profile,
       [](const std::string& base, bool async) {
         auto api = Make<UA::ProfileRestControllerApi>(base);
         auto r = Call(
             async, [&] { return api->Get2(); }, [&] { return api->Get2Async(); });
         EXPECT_EQ(r->DisplayName, "Dana");
       }},
      {"ProfileRestControllerApi.Update2", "PUT", "/base/v1/profiles", profile, Expect::kBoth,
       profile,
       [](const std::string& base, bool async) {
         auto api = Make<UA::ProfileRestControllerApi>(base);
         // Must be written exactly as the profile text, which serves as the expected request body
         // and as the answer.
         const UM::Profile sent("Dana", "http://i/a.png");
         auto r = Call(
             async, [&] { return api->Update2(sent); }, [&] { return api->Update2Async(sent); });
         EXPECT_EQ(r->AvatarIconUrl, "http://i/a.png");
       }},
      {"UserRestControllerApi.Create", "POST", "/base/v3/users?deviceId=dev%201&vendorAdId=ad%261",
       "", Expect::kBoth, kUserJson,
       [](const std::string& base, bool async) {
         auto api = Make<UA::UserRestControllerApi>(base);
         // The blank must arrive as %20 and the ampersand as %26; sent as it is, the ampersand
         // would end vendorAdId and begin another parameter.
         auto r = Call(
             async, [&] { return api->Create("dev 1", "ad&1"); },
             [&] { return api->CreateAsync("dev 1", "ad&1"); });
         EXPECT_EQ(r->Username, "dana");
         EXPECT_EQ(r->Region, UM::User::RegionEnum::WORLDWIDE);
       }},
      {"UserRestControllerApi.Update", "PUT", "/base/v3/users?username=dana&vendorAdId=", "",
       Expect::kBoth, kUserJson,
       [](const std::string& base, bool async) {
         auto api = Make<UA::UserRestControllerApi>(base);
         // An empty argument is still sent, as "vendorAdId=" with nothing behind it, and is not
         // dropped from the query.
         auto r = Call(
             async, [&] { return api->Update("dana", ""); },
             [&] { return api->UpdateAsync("dana", ""); });
         EXPECT_EQ(r->DeviceId, "dev-1");
       }},
      {"UserRestControllerApi.User", "GET", "/base/v3/users", "", Expect::kBoth,
       R"({"region":"UK","id":")" + kGuidA +
           R"(","username":"u","deviceId":"d","vendorAdId":"v","game":"g","profile":)" + profile +
           R"(,"gameData":{}})",
       [](const std::string& base, bool async) {
         auto api = Make<UA::UserRestControllerApi>(base);
         auto r = Call(
             async, [&] { return api->User(); }, [&] { return api->UserAsync(); });
         EXPECT_EQ(r->Region, UM::User::RegionEnum::UK);
         // The answer has no platform at all, which reads as absent and is no error.
         EXPECT_EQ(r->Platform, std::nullopt);
       }},
      {"WalletRestControllerApi.Delete", "DELETE", "/base/v1/wallets/coins", "", Expect::kBoth,
       kWalletJson,
       [](const std::string& base, bool async) {
         auto api = Make<UA::WalletRestControllerApi>(base);
         auto r = Call(
             async, [&] { return api->Delete("coins"); },
             [&] { return api->DeleteAsync("coins"); });
         EXPECT_EQ(r->Data->at("coins"), json::Value(10));
       }},
      {"WalletRestControllerApi.Get", "GET", "/base/v1/wallets", "", Expect::kBoth,
       R"({"coins":10,"skins":null})",
       [](const std::string& base, bool async) {
         auto api = Make<UA::WalletRestControllerApi>(base);
         auto r = Call(
             async, [&] { return api->Get(); }, [&] { return api->GetAsync(); });
         // A member that is null still counts: the map keeps skins as a null value, so there are
         // two entries.
         EXPECT_EQ(r.size(), 2u);
         EXPECT_TRUE(r.at("skins").is_null());
       }},
      {"WalletRestControllerApi.Get1", "GET", "/base/v1/wallets/a%20b", "", Expect::kBoth,
       R"([1,"x",null])",
       [](const std::string& base, bool async) {
         auto api = Make<UA::WalletRestControllerApi>(base);
         auto r = Call(
             async, [&] { return api->Get1("a b"); }, [&] { return api->Get1Async("a b"); });
         // The result is any JSON value, here a list of mixed types, and is compared with the same
         // text parsed directly.
         EXPECT_EQ(r, json::Serializer::Parse(R"([1,"x",null])"));
       }},
      {"WalletRestControllerApi.Put", "PUT", "/base/v1/wallets/coins", R"({"coins":11})",
       Expect::kBoth, kWalletJson,
       [](const std::string& base, bool async) {
         auto api = Make<UA::WalletRestControllerApi>(base);
         const json::Object body{{"coins", 11}};
         auto r = Call(
             async, [&] { return api->Put("coins", body); },
             [&] { return api->PutAsync("coins", body); });
         EXPECT_TRUE(r->Data->contains("skins"));
       }},
      {"WalletRestControllerApi.Update1", "PUT", "/base/v1/wallets", R"({"b":[1],"a":null})",
       Expect::kBoth, kWalletJson,
       [](const std::string& base, bool async) {
         auto api = Make<UA::WalletRestControllerApi>(base);
         // The entries arrive in the order given here, b before a, and the null is written
         // although the defaults leave out nulls: it is a value in a JSON object, not an unset
         // member of a model.
         const json::Object body{{"b", json::ValueList{1}}, {"a", nullptr}};
         auto r = Call(
             async, [&] { return api->Update1(body); }, [&] { return api->Update1Async(body); });
         EXPECT_TRUE(r.has_value());
       }},
      {"ActivityRestControllerApi.Create", "POST", "/base/activities?name=DIRECT_LAUNCH&data=", "",
       Expect::kBoth, "recorded",
       [](const std::string& base, bool async) {
         auto api = Make<AA::ActivityRestControllerApi>(base);
         auto r = Call(
             async, [&] { return api->Create("DIRECT_LAUNCH", ""); },
             [&] { return api->CreateAsync("DIRECT_LAUNCH", ""); });
         // The answer is no valid JSON, so it can only have been handed on as text.
         EXPECT_EQ(r, "recorded");
       }},
      {"ActivityRestControllerApi.Save", "POST",
       "/base/activities/save?deviceId=dev-1&name=LOGIN&data=a%26b%3Dc%20%C3%BC", "", Expect::kBoth,
       "",
       [](const std::string& base, bool async) {
         auto api = Make<AA::ActivityRestControllerApi>(base);
         // Inside the value the ampersand becomes %26, the equals sign %3D and the blank %20. The
         // letter ü is two bytes in UTF-8, C3 BC, and each of them is encoded on its own.
         auto r = Call(
             async, [&] { return api->Save("dev-1", "LOGIN", "a&b=c \xC3\xBC"); },
             [&] { return api->SaveAsync("dev-1", "LOGIN", "a&b=c \xC3\xBC"); });
         EXPECT_EQ(r, "");
       }},
      {"GameConfigRestControllerApi.GameConfig", "GET", "/base/configs/main%20menu", "",
       Expect::kGameIdOnly, kGameConfigJson,
       [](const std::string& base, bool async) {
         // Make sets a token here too, but the configuration operations must not send it.
         auto api = Make<CA::GameConfigRestControllerApi>(base);
         auto r = Call(
             async, [&] { return api->GameConfig("main menu"); },
             [&] { return api->GameConfigAsync("main menu"); });
         EXPECT_EQ(r->Tag, "main menu");
         EXPECT_TRUE(r->Data->at("list").is_array());
       }},
      {"GameConfigRestControllerApi.GetAllConfigs", "GET", "/base/configs/all", "",
       Expect::kGameIdOnly, R"({"main":{"speed":1},"shop":{}})",
       [](const std::string& base, bool async) {
         auto api = Make<CA::GameConfigRestControllerApi>(base);
         auto r = Call(
             async, [&] { return api->GetAllConfigs(); },
             [&] { return api->GetAllConfigsAsync(); });
         EXPECT_EQ(r.size(), 2u);
         EXPECT_EQ(r.at("main").at("speed"), json::Value(1));
       }},
      {"GameConfigRestControllerApi.ListConfigs", "GET", "/base/configs/", "", Expect::kGameIdOnly,
       "[]",
       [](const std::string& base, bool async) {
         auto api = Make<CA::GameConfigRestControllerApi>(base);
         // The slash at the end of the path is part of the address and has to arrive.
         auto r = Call(
             async, [&] { return api->ListConfigs(); }, [&] { return api->ListConfigsAsync(); });
         EXPECT_TRUE(r.empty());
       }},
      {"ProgressLogRestControllerApi.SubmitProgress", "POST", "/base/v1/progress",
       R"({"levelType":"TYPE_3","platform":"ANDROID","level":7,"network":"n","campaign":"c","channel":"ch","firstLevel":true})",
       Expect::kBoth, "ok",
       [](const std::string& base, bool async) {
         auto api = Make<LA::ProgressLogRestControllerApi>(base);
         // The body does not follow the order of these arguments: levelType and platform come
         // first, then level and the rest. The type _3 is written as TYPE_3.
         const LM::ProgressLog log(7, LM::ProgressLog::LevelTypeEnum::_3,
                                   LM::ProgressLog::PlatformEnum::ANDROID, "n", "c", "ch", true);
         auto r = Call(
             async, [&] { return api->SubmitProgress(log); },
             [&] { return api->SubmitProgressAsync(log); });
         EXPECT_EQ(r, "ok");
       }},
      {"ProgressLogRestControllerApi.SubmitProgress1", "POST", "/base/v1/progress/?level=-3", "",
       Expect::kBoth, "ok",
       [](const std::string& base, bool async) {
         auto api = Make<LA::ProgressLogRestControllerApi>(base);
         // The sign survives in the query, and the slash in front of the question mark stays.
         auto r = Call(
             async, [&] { return api->SubmitProgress1(-3); },
             [&] { return api->SubmitProgress1Async(-3); });
         EXPECT_EQ(r, "ok");
       }},
      {"CrossPromotionRestControllerV2Api.Award", "PUT",
       "/base/v2/cross-promotions/award?game=00000000-0000-0000-0000-000000000000", "",
       Expect::kBoth, kCrossPromotionJson,
       [](const std::string& base, bool async) {
         auto api = Make<XA::CrossPromotionRestControllerV2Api>(base);
         // A default Guid is sent as its full text of zeros and is not treated as missing.
         auto r = Call(
             async, [&] { return api->Award(Guid()); }, [&] { return api->AwardAsync(Guid()); });
         EXPECT_EQ(r->Type, XM::CrossPromotion::TypeEnum::_2);
       }},
      {"CrossPromotionRestControllerV2Api.AwardTargetGame", "PUT",
       "/base/v2/cross-promotions/award-target", "", Expect::kBoth, kCrossPromotionJson,
       [](const std::string& base, bool async) {
         auto api = Make<XA::CrossPromotionRestControllerV2Api>(base);
         auto r = Call(
             async, [&] { return api->AwardTargetGame(); },
             [&] { return api->AwardTargetGameAsync(); });
         EXPECT_EQ(r->Status, XM::CrossPromotion::StatusEnum::REWARDED);
       }},
      {"CrossPromotionRestControllerV2Api.Create", "POST",
       "/base/v2/cross-promotions?game=" + kGuidA, "", Expect::kBoth, kCrossPromotionJson,
       [](const std::string& base, bool async) {
         auto api = Make<XA::CrossPromotionRestControllerV2Api>(base);
         const Guid game = Guid::Parse(kGuidA);
         auto r = Call(
             async, [&] { return api->Create(game); }, [&] { return api->CreateAsync(game); });
         EXPECT_EQ(r->User->Username, "dana");
       }},
      {"CrossPromotionRestControllerV2Api.Delete", "DELETE",
       "/base/v2/cross-promotions?game=" + kGuidB, "", Expect::kBoth, kCrossPromotionJson,
       [](const std::string& base, bool async) {
         auto api = Make<XA::CrossPromotionRestControllerV2Api>(base);
         const Guid game = Guid::Parse(kGuidB);
         // There is no result to check, as this form returns void; the answer only has to decode,
         // and the request is checked by the loop over the cases.
         Call(
             async, [&] { return api->Delete(game); }, [&] { return api->DeleteAsync(game); });
       }},
      {"CrossPromotionRestControllerV2Api.FindAll", "GET", "/base/v2/cross-promotions", "",
       Expect::kBoth, "[" + kCrossPromotionJson + "," + kCrossPromotionJson + "]",
       [](const std::string& base, bool async) {
         auto api = Make<XA::CrossPromotionRestControllerV2Api>(base);
         auto r = Call(
             async, [&] { return api->FindAll(); }, [&] { return api->FindAllAsync(); });
         EXPECT_EQ(r.size(), 2u);
       }},
      {"CrossPromotionRestControllerV2Api.Launch", "PUT", "/base/v2/cross-promotions/launch", "",
       Expect::kBoth, R"({"launched":true})",
       [](const std::string& base, bool async) {
         auto api = Make<XA::CrossPromotionRestControllerV2Api>(base);
         Call(
             async, [&] { return api->Launch(); }, [&] { return api->LaunchAsync(); });
       }},
      {"CrossPromotionRestControllerV2Api.ListCrossPromotionInfos", "GET",
       "/base/v2/cross-promotions/promotions", "", Expect::kBoth,
       "[" + kCrossPromotionInfoJson + "]",
       [](const std::string& base, bool async) {
         auto api = Make<XA::CrossPromotionRestControllerV2Api>(base);
         auto r = Call(
             async, [&] { return api->ListCrossPromotionInfos(); },
             [&] { return api->ListCrossPromotionInfosAsync(); });
         // An ASSERT leaves this lambda at once, so the first element is not read from an empty
         // list.
         ASSERT_EQ(r.size(), 1u);
         EXPECT_EQ(r[0].Language, XM::CrossPromotionInfo::LanguageEnum::ZHHANTTW);
         EXPECT_EQ(r[0].Icons->size(), 2u);
       }},
      {"CrossPromotionRestControllerV2Api.ListenEvents", "GET", "/base/v2/cross-promotions/listen/",
       "", Expect::kBoth, R"({"timeout":5})",
       [](const std::string& base, bool async) {
         auto api = Make<XA::CrossPromotionRestControllerV2Api>(base);
         // With empty text the path ends in its slash, "listen/", and the request is still sent.
         auto r = Call(
             async, [&] { return api->ListenEvents(""); },
             [&] { return api->ListenEventsAsync(""); });
         EXPECT_EQ(r->Timeout, 5);
       }},
      {"RegionRestControllerApi.Regions", "GET", "/base/regions", "", Expect::kNone,
       R"(["EMEA","US"])",
       [](const std::string& base, bool async) {
         // Key and token are both configured, yet this operation sends neither.
         auto api = Make<TA::RegionRestControllerApi>(base);
         auto r = Call(
             async, [&] { return api->Regions(); }, [&] { return api->RegionsAsync(); });
         EXPECT_EQ(r, (std::vector<std::string>{"EMEA", "US"}));
       }},
      {"TournamentRestControllerApi.ActiveEvent", "GET", "/base/tournaments/active-event/t1", "",
       Expect::kBoth, kEventJson,
       [](const std::string& base, bool async) {
         auto api = Make<TA::TournamentRestControllerApi>(base);
         auto r = Call(
             async, [&] { return api->ActiveEvent("t1"); },
             [&] { return api->ActiveEventAsync("t1"); });
         EXPECT_EQ(r->DayOfWeek, Day::SUNDAY);
       }},
      {"TournamentRestControllerApi.ActivePlayer", "GET", "/base/tournaments/active-player/t1", "",
       Expect::kBoth, kPlayerJson,
       [](const std::string& base, bool async) {
         auto api = Make<TA::TournamentRestControllerApi>(base);
         auto r = Call(
             async, [&] { return api->ActivePlayer("t1"); },
             [&] { return api->ActivePlayerAsync("t1"); });
         // The score may be negative; the answer's nested match is decoded along with the player.
         EXPECT_EQ(r->Score, -5);
         EXPECT_EQ(r->Match->Name, "Final");
       }},
      {"TournamentRestControllerApi.EventInfo", "GET", "/base/tournaments/event-info/t1", "",
       Expect::kBoth, kEventInfoJson,
       [](const std::string& base, bool async) {
         auto api = Make<TA::TournamentRestControllerApi>(base);
         auto r = Call(
             async, [&] { return api->EventInfo("t1"); },
             [&] { return api->EventInfoAsync("t1"); });
         EXPECT_FALSE(r->Active);
         EXPECT_EQ(r->EventData->DayOfWeek, Day::SUNDAY);
       }},
      {"TournamentRestControllerApi.JoinTournament", "GET", "/base/tournaments/join/a%2Fb", "",
       Expect::kBoth, kPlayerJson,
       [](const std::string& base, bool async) {
         auto api = Make<TA::TournamentRestControllerApi>(base);
         // The slash inside the argument becomes %2F. Left as it is, it would split the argument
         // into two path segments and address something else.
         auto r = Call(
             async, [&] { return api->JoinTournament("a/b"); },
             [&] { return api->JoinTournamentAsync("a/b"); });
         EXPECT_EQ(r->Status, TM::Player::StatusEnum::LEFT);
       }},
      {"TournamentRestControllerApi.LastMatch", "GET", "/base/tournaments/last-match/t1", "",
       Expect::kBoth, kMatchJson,
       [](const std::string& base, bool async) {
         auto api = Make<TA::TournamentRestControllerApi>(base);
         auto r = Call(
             async, [&] { return api->LastMatch("t1"); },
             [&] { return api->LastMatchAsync("t1"); });
         EXPECT_EQ(r->Status, TM::Match::StatusEnum::STARTED);
       }},
      {"TournamentRestControllerApi.LeaveTournament", "GET", "/base/tournaments/leave/t1", "",
       Expect::kBoth, "{}",
       [](const std::string& base, bool async) {
         auto api = Make<TA::TournamentRestControllerApi>(base);
         Call(
             async, [&] { return api->LeaveTournament("t1"); },
             [&] { return api->LeaveTournamentAsync("t1"); });
       }},
      {"TournamentRestControllerApi.Match", "GET", "/base/tournaments/match/m%201", "",
       Expect::kBoth, kMatchJson,
       [](const std::string& base, bool async) {
         auto api = Make<TA::TournamentRestControllerApi>(base);
         auto r = Call(
             async, [&] { return api->Match("m 1"); }, [&] { return api->MatchAsync("m 1"); });
         EXPECT_EQ(r->Id.ToString(), kGuidB);
       }},
      {"TournamentRestControllerApi.NextEvent", "GET", "/base/tournaments/next-event/t1", "",
       Expect::kBoth, kEventJson,
       [](const std::string& base, bool async) {
         auto api = Make<TA::TournamentRestControllerApi>(base);
         auto r = Call(
             async, [&] { return api->NextEvent("t1"); },
             [&] { return api->NextEventAsync("t1"); });
         EXPECT_TRUE(r->DateRange.has_value());
       }},
      {"TournamentRestControllerApi.PreviousEvent", "GET", "/base/tournaments/previous-event/", "",
       Expect::kBoth, kEventJson,
       [](const std::string& base, bool async) {
         auto api = Make<TA::TournamentRestControllerApi>(base);
         // As with ListenEvents, an empty path argument leaves the slash at the end and still
         // sends the request.
         auto r = Call(
             async, [&] { return api->PreviousEvent(""); },
             [&] { return api->PreviousEventAsync(""); });
         EXPECT_TRUE(r.has_value());
       }},
      {"TournamentRestControllerApi.RanksOfMatch", "GET", "/base/tournaments/ranks/m1", "",
       Expect::kBoth, "[" + kRankJson + "]",
       [](const std::string& base, bool async) {
         auto api = Make<TA::TournamentRestControllerApi>(base);
         auto r = Call(
             async, [&] { return api->RanksOfMatch("m1"); },
             [&] { return api->RanksOfMatchAsync("m1"); });
         ASSERT_EQ(r.size(), 1u);
         EXPECT_EQ(r[0].VarRank, 3);
       }},
      {"TournamentRestControllerApi.SubmitScore", "POST",
       "/base/tournaments/submit-score?player=p%201&score=-5", "", Expect::kBoth, kPlayerJson,
       [](const std::string& base, bool async) {
         auto api = Make<TA::TournamentRestControllerApi>(base);
         // The player's blank is encoded as %20 and the score keeps its minus sign, giving
         // "player=p%201&score=-5".
         auto r = Call(
             async, [&] { return api->SubmitScore("p 1", -5); },
             [&] { return api->SubmitScoreAsync("p 1", -5); });
         EXPECT_EQ(r->User->Username, "dana");
       }},
      {"TournamentRestControllerApi.Tournaments", "GET", "/base/tournaments", "", Expect::kBoth,
       "[]",
       [](const std::string& base, bool async) {
         auto api = Make<TA::TournamentRestControllerApi>(base);
         auto r = Call(
             async, [&] { return api->Tournaments(); }, [&] { return api->TournamentsAsync(); });
         EXPECT_TRUE(r.empty());
       }},
      {"TournamentRestControllerApi.TournamentsOfMine", "GET", "/base/tournaments/mine", "",
       Expect::kBoth, "[" + kTournamentJson + "]",
       [](const std::string& base, bool async) {
         auto api = Make<TA::TournamentRestControllerApi>(base);
         auto r = Call(
             async, [&] { return api->TournamentsOfMine(); },
             [&] { return api->TournamentsOfMineAsync(); });
         ASSERT_EQ(r.size(), 1u);
         EXPECT_EQ(r[0].EventDays->size(), 3u);
       }},
  };
}

TEST_F(Endpoints, EveryOperationSendsItsRequestAndDecodesItsAnswer) {
  const std::vector<OperationCase> cases = Cases();
  // Guards against an entry being lost from the table. An operation that is added needs its entry
  // there and a new number here; the 39 entries make 78 calls.
  EXPECT_EQ(cases.size(), 39u);
  for (const OperationCase& c : cases) {
    for (bool async : {false, true}) {
      SCOPED_TRACE(c.label + (async ? " (asynchronous)" : " (blocking)"));
      // Set anew for each form, so that the request of the blocking call is gone before the
      // asynchronous one is counted.
      Answer(200, c.answer);
      c.call(Base(), async);
      const std::vector<Recorded> requests = Requests();
      // More than one request would mean a repeated call, and none would make the access below
      // read past the end.
      ASSERT_EQ(requests.size(), 1u);
      const Recorded& r = requests[0];
      EXPECT_EQ(r.method, c.method);
      EXPECT_EQ(r.target, c.target);
      EXPECT_EQ(r.body, c.requestBody);
      // Tells an absent header, which gives nullopt, from an empty one, and fails when a header
      // was sent twice.
      auto header = [&](const std::string& name) -> std::optional<std::string> {
        auto at = r.headers.find(name);
        if (at == r.headers.end()) return std::nullopt;
        EXPECT_EQ(r.headers.count(name), 1u) << name;
        return at->second;
      };
      EXPECT_EQ(header("Accept"), "application/json");
      if (c.requestBody.empty()) {
        EXPECT_EQ(header("Content-Type"), std::nullopt);
      } else {
        // Only the beginning is compared, so a charset may follow. An absent header reads as empty
        // text here and fails the check, since the prefix is not found at position 0.
        EXPECT_EQ(header("Content-Type").value_or("").rfind("application/json", 0), 0u);
      }
      // Every operation except the kNone ones sends the identifier, made of the prefix GAME, a
      // blank and the key.
      EXPECT_EQ(header("X-GAME-ID"),
                c.headers == Expect::kNone ? std::nullopt : std::optional<std::string>("GAME key"));
      EXPECT_EQ(header("Authorization"), c.headers == Expect::kBoth
                                             ? std::optional<std::string>("Bearer tok-1")
                                             : std::nullopt);
    }
  }
}

// A failure status, an answer that does not decode and a failing transport, in both forms.
TEST_F(Endpoints, FailuresReachTheCallerAsApiExceptions) {
  // The status and answer are what the server sends; the code and message are what the exception
  // must report. The two differ when a success cannot be decoded: status 200 then gives code 500.
  struct Case {
    int status;
    std::string answer;
    std::function<void(bool async)> call;
    int code;
    // Empty where the text comes from the parser; the loop then leaves the message unchecked.
    std::string message;
  };
  const std::string base = Base();
  const std::vector<Case> cases = {
      {404, "no such game",
       [&](bool async) {
         auto api = Make<XA::CrossPromotionRestControllerV2Api>(base);
         Call(
             async, [&] { return api->Award(Guid()); }, [&] { return api->AwardAsync(Guid()); });
       },
       404, "Error calling Award: no such game"},
      {404, R"({"error":"gone"})",
       [&](bool async) {
         auto api = Make<TA::TournamentRestControllerApi>(base);
         // The error body is quoted in the message as it came, even where it is JSON itself.
         Call(
             async, [&] { return api->LeaveTournament("t"); },
             [&] { return api->LeaveTournamentAsync("t"); });
       },
       404, R"(Error calling LeaveTournament: {"error":"gone"})"},
      {500, "",
       [&](bool async) {
         auto api = Make<UA::UserRestControllerApi>(base);
         // With an empty body the message still ends in the colon and its blank.
         Call(
             async, [&] { return api->Create("d", "v"); },
             [&] { return api->CreateAsync("d", "v"); });
       },
       500, "Error calling Create: "},
      // One bad record fails the whole list.
      {200, "[" + kTournamentJson + "," + kTournamentJson.substr(0, 20) + "}]",
       [&](bool async) {
         auto api = Make<TA::TournamentRestControllerApi>(base);
         // The first record is whole and the second is cut off after 20 characters, so nothing of
         // the list is returned.
         Call(
             async, [&] { return api->Tournaments(); }, [&] { return api->TournamentsAsync(); });
       },
       500, ""},
      {200, R"({"tag":"t"})",
       [&](bool async) {
         auto api = Make<CA::GameConfigRestControllerApi>(base);
         Call(
             async, [&] { return api->GameConfig("t"); },
             [&] { return api->GameConfigAsync("t"); });
       },
       500, "data is a required property for GameConfig and cannot be null"},
      {200, "not json",
       [&](bool async) {
         auto api = Make<XA::CrossPromotionRestControllerV2Api>(base);
         // Launch gives no result to its caller, but its answer is decoded all the same, so text
         // that is no JSON makes the call fail.
         Call(
             async, [&] { return api->Launch(); }, [&] { return api->LaunchAsync(); });
       },
       500, ""},
  };
  for (const Case& c : cases) {
    // Both forms must fail alike: the blocking one throws from the call, the asynchronous one from
    // Get.
    for (bool async : {false, true}) {
      SCOPED_TRACE(c.message + (async ? " (asynchronous)" : " (blocking)"));
      Answer(c.status, c.answer);
      try {
        c.call(async);
        // Reached only when the call returned normally, which would otherwise pass unnoticed.
        ADD_FAILURE() << "no error";
      } catch (const ApiExceptionBase& e) {
        EXPECT_EQ(e.ErrorCode(), c.code);
        if (!c.message.empty()) {
          EXPECT_EQ(e.what(), c.message);
        }
        // The raw answer and its headers are checked only for a failure status; for a 200 that
        // does not decode, code and message are all that is compared.
        if (c.status >= 400) {
          EXPECT_EQ(e.ErrorContent(), c.answer);
          // Ends the test before the pointer is used, in case the exception carries no headers.
          ASSERT_NE(e.Headers(), nullptr);
          EXPECT_TRUE(e.Headers()->ContainsKey("Content-Type"));
        }
      }
      // A failed call is not repeated either.
      EXPECT_EQ(Requests().size(), 1u);
    }
  }
}

TEST_F(Endpoints, ResponsesCarryStatusHeadersAndRawBody) {
  Answer(200, kCrossPromotionJson);
  auto api = Make<XA::CrossPromotionRestControllerV2Api>(Base());
  // The form with the whole response gives the status, the body as it came and the decoded model
  // side by side.
  const auto response = api->CreateWithHttpInfoAsync(Guid()).Get();
  EXPECT_EQ(response.StatusCode(), 200);
  EXPECT_EQ(response.RawContent(), kCrossPromotionJson);
  EXPECT_EQ(response.Data()->Id.ToString(), kGuidA);
  // An operation without a result keeps the decoded answer in its response.
  Answer(200, R"({"launched":true})");
  // Launch itself would drop this answer; this form is the way to read it.
  const auto launched = api->LaunchWithHttpInfo();
  EXPECT_EQ(launched.Data().at("launched"), json::Value(true));
  // A success without a body: nothing to drop, any JSON value is null, an optional model is none
  // and a list is empty; a text result is the empty text.
  for (int status : {200, 204}) {
    Answer(status, "");
    EXPECT_EQ(Make<AA::ActivityRestControllerApi>(Base())->Create("n", "d"), "");
    EXPECT_NO_THROW(api->Launch());
    EXPECT_NO_THROW(api->DeleteAsync(Guid()).Get());
    EXPECT_TRUE(Make<UA::WalletRestControllerApi>(Base())->Get1("k").is_null());
    EXPECT_EQ(api->Create(Guid()), std::nullopt);
    EXPECT_EQ(api->AwardAsync(Guid()).Get(), std::nullopt);
    EXPECT_TRUE(api->FindAll().empty());
    EXPECT_TRUE(Make<TA::TournamentRestControllerApi>(Base())->TournamentsAsync().Get().empty());
  }
  // An answer below 400 that is no success gives the text results no text, not an empty one.
  Answer(304, "");
  auto activity = Make<AA::ActivityRestControllerApi>(Base());
  auto level = Make<LA::ProgressLogRestControllerApi>(Base());
  // A 304 raises no exception, so nullopt is the caller's only sign that there was no success; the
  // empty text above stands for a success without a body.
  EXPECT_EQ(activity->Create("n", "d"), std::nullopt);
  EXPECT_EQ(activity->SaveAsync("dev", "n", "d").Get(), std::nullopt);
  EXPECT_EQ(level->SubmitProgress1(1), std::nullopt);
  EXPECT_EQ(level->SubmitProgress1Async(2).Get(), std::nullopt);
  // A text that looks like JSON stays the body itself.
  Answer(200, "\"quoted\"");
  // The quotes are still there: the body was not decoded into a JSON string.
  EXPECT_EQ(activity->Create("n", "d"), "\"quoted\"");
}

TEST_F(Endpoints, AbsentTokenAndGameKeySendNeitherHeader) {
  // No token and an empty one must behave alike; an empty one must not lead to a header that holds
  // just the word Bearer.
  for (const std::optional<std::string>& token :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    Answer(200, kUserJson);
    Make<UA::UserRestControllerApi>(Base(), token, std::nullopt)->Create("d", "v");
    // Throws when no request arrived, so that the two counts of zero below cannot pass on an empty
    // record.
    const Recorded r = Requests().at(0);
    EXPECT_EQ(r.headers.count("Authorization"), 0u);
    EXPECT_EQ(r.headers.count("X-GAME-ID"), 0u);
  }
}

TEST_F(Endpoints, ExceptionFactoryDecidesWhatFails) {
  Answer(404, "missing");
  auto api = Make<TA::TournamentRestControllerApi>(Base());
  // Without a factory no status is an error. The 404 then reaches the caller as a response, and
  // its body, which is no JSON, does not lead to a decoding error but to no result.
  api->SetExceptionFactory(nullptr);
  EXPECT_EQ(api->ExceptionFactory(), nullptr);
  EXPECT_EQ(api->MatchWithHttpInfo("m").StatusCode(), 404);
  EXPECT_EQ(api->MatchAsync("m").Get(), std::nullopt);
  std::vector<std::string> names;
  // The factory gets the operation's name and the response, and the exception it returns is the
  // one the caller sees, whatever its type.
  api->SetExceptionFactory([&](const std::string& name, const backend::runtime::IApiResponse& r) {
    names.push_back(name + ":" + std::to_string(r.StatusCode()));
    return std::make_exception_ptr(std::runtime_error("refused"));
  });
  EXPECT_THROW(api->Match("m"), std::runtime_error);
  EXPECT_THROW(api->RanksOfMatchAsync("m").Get(), std::runtime_error);
  // The asynchronous form reports the plain operation name, without the Async ending, and the
  // factory is asked once for each call.
  EXPECT_EQ(names, (std::vector<std::string>{"Match:404", "RanksOfMatch:404"}));
}

TEST_F(Endpoints, AnEndpointMayBeDroppedWhileItsCallRuns) {
  Answer(200, kUserJson);
  std::vector<async::Task<std::optional<UM::User>>> tasks;
  for (int i = 0; i < 4; ++i) {
    // The endpoint is a temporary that is destroyed at the end of this statement, while its
    // request may still be running. The task must therefore keep alive whatever it needs of the
    // endpoint.
    tasks.push_back(Make<UA::UserRestControllerApi>(Base())->CreateAsync("d", "v"));
  }
  for (auto& task : tasks) EXPECT_EQ(task.Get()->Username, "dana");
  EXPECT_EQ(Requests().size(), 4u);
}

TEST_F(Endpoints, CancelledTokenEndsTheTask) {
  Answer(200, kPlayerJson);
  async::CancellationSource source;
  // Cancelled before the call begins, so the outcome does not depend on how quickly the server
  // answers.
  source.Cancel();
  auto task =
      Make<TA::TournamentRestControllerApi>(Base())->JoinTournamentAsync("t", source.Token());
  // Waits for the end without asking for a result, so that the state of the task can be read
  // afterwards.
  task.Wait();
  EXPECT_TRUE(task.IsCanceled());
}

// Raw bytes: the game identifier as the SDK sets it (a prefix and no key) ends in one blank, and
// the header parameters follow the user agent in their fixed order.
TEST(EndpointWire, HeaderBytesAndOrder) {
  const std::string body = kProfileJson;
  // The length is taken from the body, so the client knows where the answer ends, and the
  // connection closes after this one exchange.
  RawServer server("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                   std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
  auto configuration = std::make_shared<UA::ProfileRestControllerApi::PackageConfiguration>();
  configuration->SetBasePath(server.Origin());
  // Only the prefix is set. Prefix, blank and an empty key are joined, which is where the blank at
  // the end of the header comes from.
  configuration->AddApiKeyPrefix("X-GAME-ID", "3f0c3a4e-0000-4000-8000-00000000abcd");
  configuration->SetAccessToken("tok");
  UA::ProfileRestControllerApi api(configuration);
  EXPECT_EQ(api.Update2(UM::Profile("Dana", "http://i/a.png"))->DisplayName, "Dana");
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string& raw = requests[0];
  // Searching backwards from position 0 can match only at the very start, so this compares the
  // request line.
  EXPECT_EQ(raw.rfind("PUT /v1/profiles HTTP/1.1\r\n", 0), 0u) << raw;
  // The blank in front of the line end is the point of this check, and the reason for reading raw
  // bytes.
  EXPECT_NE(raw.find("\r\nX-GAME-ID: 3f0c3a4e-0000-4000-8000-00000000abcd \r\n"), std::string::npos)
      << raw;
  // The slashes within the agent's name arrive encoded as %2F.
  const std::size_t agent = raw.find("\r\nUser-Agent: OpenAPI-Generator%2F1.3.6%2F");
  const std::size_t accept = raw.find("\r\nAccept: application/json\r\n");
  const std::size_t game = raw.find("\r\nX-GAME-ID: ");
  const std::size_t bearer = raw.find("\r\nAuthorization: Bearer tok\r\n");
  EXPECT_NE(agent, std::string::npos) << raw;
  // A header that is missing has the position npos, the largest value, and so fails the comparison
  // in which it stands on the left.
  EXPECT_LT(agent, accept);
  EXPECT_LT(accept, game);
  EXPECT_LT(game, bearer);
  // Needed on its own: the bearer stands only on the right above, where npos would pass as the
  // largest position.
  EXPECT_NE(bearer, std::string::npos);
  EXPECT_NE(raw.find("\r\nContent-Type: application/json"), std::string::npos) << raw;
  // The request ends with the body, byte for byte, and nothing follows it.
  EXPECT_EQ(raw.substr(raw.size() - body.size()), body);
}

}  // namespace

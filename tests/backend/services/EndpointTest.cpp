/*
 * Exercises the REST endpoint classes without a server, through argument checks, constructors and
 * disposal. A table pairs the blocking and the asynchronous form of an operation with the error
 * both must give, and one test runs every row through both forms. The remaining tests use the user
 * endpoint alone to pin which constructor argument is rejected first, how a configuration is taken
 * over, and who disposes the HTTP client. Each test builds its own endpoints and clients, so the
 * tests can run in any order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "backend/runtime/Errors.h"
#include "backend/services/activity/ActivityRestControllerApi.h"
#include "backend/services/config/GameConfigRestControllerApi.h"
#include "backend/services/crosspromotion/CrossPromotionRestControllerV2Api.h"
#include "backend/services/level/ProgressLogRestControllerApi.h"
#include "backend/services/tournament/TournamentRestControllerApi.h"
#include "backend/services/user/ProfileRestControllerApi.h"
#include "backend/services/user/UserRestControllerApi.h"
#include "backend/services/user/WalletRestControllerApi.h"

namespace {

namespace UA = Tarvo::BUserApi::Api;
namespace UC = Tarvo::BUserApi::Client;
namespace AA = Tarvo::BActivityApi::Api;
namespace CA = Tarvo::BConfigApi::Api;
namespace LA = Tarvo::BLevelApi::Api;
namespace XA = Tarvo::BCrossPromotionApi::Api;
namespace TA = Tarvo::BTournamentApi::Api;
using backend::runtime::ApiExceptionBase;
using backend::runtime::ArgumentError;
using backend::runtime::ArgumentNullError;
using backend::runtime::InvalidOperationError;

// A port nothing listens on: a request that was sent would fail with a transport error.
const std::string kNowhere = "http://127.0.0.1:9";

// Works for endpoints of different packages because each names its own configuration type as
// PackageConfiguration; an endpoint without that member can't be built here.
template <class E>
std::shared_ptr<E> Make() {
  auto configuration = std::make_shared<typename E::PackageConfiguration>();
  configuration->SetBasePath(kNowhere);
  configuration->SetAccessToken("tok");
  return std::make_shared<E>(configuration);
}

// One row of the table. The message holds only the tail of the error text, from the quoted
// parameter name onwards, and it names the plain operation even where the row calls a WithHttpInfo
// or Async variant.
struct MissingCase {
  std::function<void()> blocking;
  std::function<async::Task<void>()> async;
  std::string message;
};

// Drops an operation's result so every task of the table has one type.
template <class T>
async::Task<void> Untyped(async::Task<T> task) {
  // The callback keeps copies of the task and the promise, so both outlive this call, and
  // completing the copy completes the task returned below. For a task that has already failed, the
  // callback has to run at once, since the test expects the returned task to be done immediately.
  async::Promise<void> done;
  task.OnDone([task, done] {
    try {
      // Get rethrows a stored error, which is how a failure reaches the catch block; a result is
      // simply discarded.
      task.Get();
      done.SetValue();
    } catch (...) {
      // Passing on the current exception keeps its concrete type, so the test can still catch
      // ApiExceptionBase and read its code.
      done.SetError(std::current_exception());
    }
  });
  return done.GetTask();
}

// Builds rows that also pin the order of the checks: with both arguments absent, user Create
// reports 'deviceId', and with "" for the first it moves on to 'vendorAdId'. An empty string
// therefore counts as given; only an absent optional is missing.
std::vector<MissingCase> MissingCases() {
  const std::optional<std::string> none;
  // The row lambdas capture these shared pointers by value, which keeps the endpoints alive after
  // this function has returned.
  auto user = Make<UA::UserRestControllerApi>();
  auto profile = Make<UA::ProfileRestControllerApi>();
  auto wallet = Make<UA::WalletRestControllerApi>();
  auto activity = Make<AA::ActivityRestControllerApi>();
  auto config = Make<CA::GameConfigRestControllerApi>();
  auto level = Make<LA::ProgressLogRestControllerApi>();
  auto promotion = Make<XA::CrossPromotionRestControllerV2Api>();
  auto tournament = Make<TA::TournamentRestControllerApi>();
  // Some rows call the WithHttpInfo variant in one form and the plain one in the other, so both
  // layers must produce the same text.
  std::vector<MissingCase> cases = {
      {[=] { user->Create(none, none); }, [=] { return Untyped(user->CreateAsync(none, none)); },
       "'deviceId' when calling UserRestControllerApi->Create"},
      {[=] { user->CreateWithHttpInfo("", none); },
       [=] { return Untyped(user->CreateWithHttpInfoAsync("", none)); },
       "'vendorAdId' when calling UserRestControllerApi->Create"},
      {[=] { user->Update(none, none); }, [=] { return Untyped(user->UpdateAsync(none, none)); },
       "'username' when calling UserRestControllerApi->Update"},
      {[=] { user->Update("u", none); }, [=] { return Untyped(user->UpdateAsync("u", none)); },
       "'vendorAdId' when calling UserRestControllerApi->Update"},
      {[=] { profile->Update2(std::nullopt); },
       [=] { return Untyped(profile->Update2Async(std::nullopt)); },
       "'profile' when calling ProfileRestControllerApi->Update2"},
      {[=] { wallet->Delete(none); }, [=] { return Untyped(wallet->DeleteAsync(none)); },
       "'key' when calling WalletRestControllerApi->Delete"},
      {[=] { wallet->Get1(none); }, [=] { return Untyped(wallet->Get1Async(none)); },
       "'key' when calling WalletRestControllerApi->Get1"},
      {[=] { wallet->Put(none, std::nullopt); },
       [=] { return Untyped(wallet->PutAsync(none, std::nullopt)); },
       "'key' when calling WalletRestControllerApi->Put"},
      {[=] { wallet->Put("k", std::nullopt); },
       [=] { return Untyped(wallet->PutAsync("k", std::nullopt)); },
       "'requestBody' when calling WalletRestControllerApi->Put"},
      {[=] { wallet->Update1(std::nullopt); },
       [=] { return Untyped(wallet->Update1Async(std::nullopt)); },
       "'requestBody' when calling WalletRestControllerApi->Update1"},
      {[=] { activity->Create(none, ""); },
       [=] { return Untyped(activity->CreateAsync(none, "")); },
       "'name' when calling ActivityRestControllerApi->Create"},
      {[=] { activity->Create("", none); },
       [=] { return Untyped(activity->CreateAsync("", none)); },
       "'data' when calling ActivityRestControllerApi->Create"},
      {[=] { activity->Save(none, none, ""); },
       [=] { return Untyped(activity->SaveAsync(none, none, "")); },
       "'deviceId' when calling ActivityRestControllerApi->Save"},
      {[=] { activity->Save("", none, none); },
       [=] { return Untyped(activity->SaveAsync("", none, none)); },
       "'name' when calling ActivityRestControllerApi->Save"},
      {[=] { activity->Save("", "", none); },
       [=] { return Untyped(activity->SaveAsync("", "", none)); },
       "'data' when calling ActivityRestControllerApi->Save"},
      {[=] { config->GameConfig(none); }, [=] { return Untyped(config->GameConfigAsync(none)); },
       "'tag' when calling GameConfigRestControllerApi->GameConfig"},
      {[=] { level->SubmitProgress(std::nullopt); },
       [=] { return Untyped(level->SubmitProgressWithHttpInfoAsync(std::nullopt)); },
       "'progressLog' when calling ProgressLogRestControllerApi->SubmitProgress"},
      {[=] { promotion->ListenEvents(none); },
       [=] { return Untyped(promotion->ListenEventsAsync(none)); },
       "'deviceId' when calling CrossPromotionRestControllerV2Api->ListenEvents"},
      {[=] { tournament->SubmitScore(none, 0); },
       [=] { return Untyped(tournament->SubmitScoreAsync(none, 0)); },
       "'player' when calling TournamentRestControllerApi->SubmitScore"},
      {[=] { tournament->MatchWithHttpInfo(none); },
       [=] { return Untyped(tournament->MatchAsync(none)); },
       "'match' when calling TournamentRestControllerApi->Match"},
      {[=] { tournament->RanksOfMatch(none); },
       [=] { return Untyped(tournament->RanksOfMatchAsync(none)); },
       "'match' when calling TournamentRestControllerApi->RanksOfMatch"},
  };
  using Form = std::function<void(TA::TournamentRestControllerApi&)>;
  using AsyncForm = std::function<async::Task<void>(TA::TournamentRestControllerApi&)>;
  // Operations whose one argument is the tournament differ only in name, so the message is
  // assembled from the first element. LeaveTournamentAsync already yields a task without a result
  // and needs no Untyped.
  const std::vector<std::tuple<std::string, Form, AsyncForm>> byTournament = {
      {"ActiveEvent", [=](auto& t) { t.ActiveEvent(none); },
       [=](auto& t) { return Untyped(t.ActiveEventAsync(none)); }},
      {"ActivePlayer", [=](auto& t) { t.ActivePlayer(none); },
       [=](auto& t) { return Untyped(t.ActivePlayerAsync(none)); }},
      {"EventInfo", [=](auto& t) { t.EventInfo(none); },
       [=](auto& t) { return Untyped(t.EventInfoAsync(none)); }},
      {"JoinTournament", [=](auto& t) { t.JoinTournamentWithHttpInfo(none); },
       [=](auto& t) { return Untyped(t.JoinTournamentAsync(none)); }},
      {"LastMatch", [=](auto& t) { t.LastMatch(none); },
       [=](auto& t) { return Untyped(t.LastMatchAsync(none)); }},
      {"LeaveTournament", [=](auto& t) { t.LeaveTournament(none); },
       [=](auto& t) { return t.LeaveTournamentAsync(none); }},
      {"NextEvent", [=](auto& t) { t.NextEvent(none); },
       [=](auto& t) { return Untyped(t.NextEventAsync(none)); }},
      {"PreviousEvent", [=](auto& t) { t.PreviousEvent(none); },
       [=](auto& t) { return Untyped(t.PreviousEventWithHttpInfoAsync(none)); }},
  };
  for (const auto& entry : byTournament) {
    const Form form = std::get<1>(entry);
    const AsyncForm asyncForm = std::get<2>(entry);
    // The captures are copies, so the row stays usable once byTournament is gone. The entry
    // "ActiveEvent" gives the tail "'tournament' when calling
    // TournamentRestControllerApi->ActiveEvent".
    cases.push_back(
        {[=] { form(*tournament); }, [=] { return asyncForm(*tournament); },
         "'tournament' when calling TournamentRestControllerApi->" + std::get<0>(entry)});
  }
  return cases;
}

TEST(Endpoint, MissingRequiredArgumentsFailBeforeAnythingIsSent) {
  for (const MissingCase& c : MissingCases()) {
    // All rows share the same assertions, so the trace is what tells which operation failed.
    SCOPED_TRACE(c.message);
    const std::string message = "Missing required parameter " + c.message;
    try {
      c.blocking();
      ADD_FAILURE() << "no error";
    } catch (const ApiExceptionBase& e) {
      // The code and the exact text identify the local argument check; the error content is absent
      // because there was no response to take it from.
      EXPECT_EQ(e.ErrorCode(), 400);
      EXPECT_EQ(e.what(), message);
      EXPECT_EQ(e.ErrorContent(), std::nullopt);
    }
    async::Task<void> task;
    // The asynchronous form must deliver the error through the task, not throw it at the caller.
    // The assertion is fatal because without a task the rest of the row means nothing.
    ASSERT_NO_THROW(task = c.async());
    // The task must be finished on return, with no waiting, which shows the check ran before any
    // work was started.
    ASSERT_TRUE(task.IsDone());
    try {
      task.Get();
      ADD_FAILURE() << "no error";
    } catch (const ApiExceptionBase& e) {
      EXPECT_EQ(e.ErrorCode(), 400);
      EXPECT_EQ(e.what(), message);
    }
  }
}

TEST(Endpoint, ConstructorsTestTheirArgumentsInOrder) {
  using Api = UA::UserRestControllerApi;
  using Configuration = Api::PackageConfiguration;
  // The parameter is the name the first failing check must report, even when later arguments are
  // null too.
  struct Case {
    std::function<void()> build;
    std::string parameter;
  };
  const auto client = std::make_shared<backend::http::HttpClient>();
  const auto configuration = std::make_shared<Configuration>();
  // One ApiClient can fill both the synchronous and the asynchronous role, so it is passed twice
  // below.
  const auto apiClient = std::make_shared<UC::ApiClient>(kNowhere);
  // The typed null pointers select the overload. With an HTTP client and a configuration, the
  // configuration is tested first: both null reports "configuration", and only a valid one lets
  // "client" show. The three-argument form goes from left to right: client, asyncClient,
  // configuration.
  const std::vector<Case> cases = {
      {[] { Api(std::shared_ptr<const Configuration>()); }, "configuration"},
      {[] {
         Api(std::shared_ptr<backend::http::HttpClient>(), std::optional<std::string>(kNowhere));
       },
       "client"},
      {[] {
         Api(std::shared_ptr<backend::http::HttpClient>(), std::shared_ptr<const Configuration>());
       },
       "configuration"},
      {[&] { Api(std::shared_ptr<backend::http::HttpClient>(), configuration); }, "client"},
      {[] { Api(std::shared_ptr<UC::ISynchronousClient>(), nullptr, nullptr); }, "client"},
      {[&] { Api(apiClient, nullptr, nullptr); }, "asyncClient"},
      {[&] { Api(apiClient, apiClient, nullptr); }, "configuration"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    try {
      c.build();
      ADD_FAILURE() << "constructed";
    } catch (const ArgumentNullError& e) {
      EXPECT_EQ(e.ParamName(), c.parameter);
    }
  }
  // The client's own test of the base path comes after the endpoint's.
  EXPECT_THROW(Api(std::optional<std::string>("")), ArgumentError);
  try {
    // A real client is needed here, since a null one would be reported before the empty base path
    // is looked at.
    Api(client, std::optional<std::string>(""));
    ADD_FAILURE() << "constructed";
  } catch (const ArgumentError& e) {
    // Both sides are C strings, so EXPECT_STREQ compares the text where EXPECT_EQ would compare
    // addresses.
    EXPECT_STREQ(e.what(), "basePath cannot be empty");
  }
}

TEST(Endpoint, OwnClientOverTheMergedConfiguration) {
  using Api = UA::UserRestControllerApi;
  const Api byDefault;
  // With no arguments, the base path comes from the global configuration.
  EXPECT_EQ(byDefault.GetBasePath(), UC::GlobalConfiguration::Instance()->BasePath());
  EXPECT_EQ(byDefault.ApiClient()->BaseUrl(), byDefault.GetBasePath());
  // A single client object stands behind all three accessors; raw pointers are compared to show
  // identity.
  EXPECT_EQ(byDefault.ApiClient().get(), byDefault.Client().get());
  EXPECT_EQ(byDefault.ApiClient().get(), byDefault.AsynchronousClient().get());
  EXPECT_NE(byDefault.ExceptionFactory(), nullptr);

  auto configuration = std::make_shared<UC::Configuration>();
  configuration->SetBasePath(kNowhere);
  configuration->SetAccessToken("tok");
  configuration->AddApiKeyPrefix("X-GAME-ID", "game");
  Api api(configuration);
  // The endpoint holds a merged configuration of its own, not the object passed in, yet the
  // caller's values must survive the merge.
  EXPECT_NE(api.Configuration().get(), configuration.get());
  EXPECT_EQ(api.GetBasePath(), kNowhere);
  EXPECT_EQ(api.Configuration()->AccessToken(), "tok");
  // Only a prefix was added and no key, so the result is the prefix, the separating space and
  // nothing after it.
  EXPECT_EQ(api.Configuration()->GetApiKeyWithPrefix("X-GAME-ID"), "game ");
  // The temporary endpoint ends with this statement, but its configuration lives on through the
  // shared pointer, and the base path is read from the replacement.
  api.SetConfiguration(Api(std::optional<std::string>("http://elsewhere")).Configuration());
  EXPECT_EQ(api.GetBasePath(), "http://elsewhere");

  // Dispose releases the HTTP client it made, more than once without harm.
  api.Dispose();
  api.Dispose();
  // User takes no argument, so the error can come only from the disposed state.
  EXPECT_THROW(api.User(), InvalidOperationError);
}

TEST(Endpoint, CallersClientsAreKeptAsGiven) {
  using Api = UA::UserRestControllerApi;
  auto client = std::make_shared<backend::http::HttpClient>();
  {
    // The inner scope makes the endpoint go through both Dispose and its destructor before the
    // caller's client is checked.
    Api borrowed(client, std::optional<std::string>(kNowhere));
    EXPECT_EQ(borrowed.ApiClient()->Client(), client);
    borrowed.Dispose();
  }
  EXPECT_FALSE(client->IsDisposed());

  auto apiClient = std::make_shared<UC::ApiClient>(kNowhere);
  auto configuration = std::make_shared<UC::Configuration>();
  const Api given(apiClient, apiClient, configuration);
  // Unlike the form that makes its own client, this constructor keeps the very configuration
  // object it was given.
  EXPECT_EQ(given.Configuration(), configuration);
  // ApiClient reports only a client the endpoint made itself, so it is null here although the
  // client passed in is an ApiClient.
  EXPECT_EQ(given.ApiClient(), nullptr);
  EXPECT_EQ(given.Client(), apiClient);
  // Disposing an endpoint built on given clients must leave the HTTP client inside them usable for
  // their owner.
  Api(apiClient, apiClient, configuration).Dispose();
  EXPECT_FALSE(apiClient->Client()->IsDisposed());
}

}  // namespace

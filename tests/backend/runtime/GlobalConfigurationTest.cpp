/*
 * Checks how two configurations merge, what the process-wide GlobalConfiguration instance holds,
 * and when the default exception factory produces an error. Merging reads its inputs and builds a
 * separate result, except when the second input is absent, where an existing object comes back.
 * The instance is static state shared by the tests in this process, so a test that replaces it has
 * to put the old one back. The user and activity packages have the same shape but separate
 * instances and exception types.
 */
#include <gtest/gtest.h>

#include <thread>

#include "backend/runtime/packages/ActivityPackage.h"
#include "backend/runtime/packages/UserPackage.h"

namespace {

using backend::runtime::StringMap;
using namespace Tarvo::BUserApi::Client;
using ViewPtr = backend::runtime::ReadableConfigurationPtr<Tarvo::BUserApi::Client::Package>;

TEST(GlobalConfiguration, InstanceIsTheDefaultsOnFirstRead) {
  std::vector<ViewPtr> seen(4);
  std::vector<std::thread> threads;
  // Four threads race for the instance, each writing its own slot. The vector is sized beforehand
  // so the references stay valid, and the slots are read only after the joins.
  for (auto& s : seen) threads.emplace_back([&s] { s = GlobalConfiguration::Instance(); });
  for (auto& t : threads) t.join();
  for (auto& s : seen) EXPECT_EQ(s, seen[0]);
  ASSERT_NE(seen[0], nullptr);
  EXPECT_NE(dynamic_cast<const GlobalConfiguration*>(seen[0].get()), nullptr);
  EXPECT_EQ(seen[0]->BasePath(), Configuration().BasePath());
  EXPECT_NE(Tarvo::BActivityApi::Client::GlobalConfiguration::Instance(), nullptr);
}

TEST(GlobalConfiguration, PublicConstructorDefaultsToLocalAddress) {
  StringMap empty;
  // Leaving out the base path gives the local address, but an explicit empty one is refused.
  GlobalConfiguration g(&empty, &empty, &empty);
  EXPECT_EQ(g.BasePath(), "http://localhost:3000/api");
  EXPECT_THROW(GlobalConfiguration(&empty, &empty, &empty, std::string("")),
               backend::runtime::ArgumentError);
}

TEST(MergeConfigurations, AbsentInputs) {
  auto first = std::make_shared<Configuration>();
  // With no second configuration the first comes back as the same object, not a copy.
  EXPECT_EQ(Configuration::MergeConfigurations(first, nullptr), first);
  EXPECT_EQ(Configuration::MergeConfigurations(nullptr, nullptr), GlobalConfiguration::Instance());
  // A missing first is tolerated only when the second is missing too.
  EXPECT_THROW(Configuration::MergeConfigurations(nullptr, first),
               backend::runtime::NullReferenceError);
  auto noHeaders = std::make_shared<Configuration>();
  noHeaders->SetDefaultHeaders(nullptr);
  EXPECT_THROW(Configuration::MergeConfigurations(first, noHeaders),
               backend::runtime::NullReferenceError);
}

TEST(MergeConfigurations, MapsOverlayAndStayApart) {
  auto first = std::make_shared<Configuration>();
  auto second = std::make_shared<Configuration>();
  // On a shared key the second configuration wins: "both" ends as "s", while keys found on one
  // side are kept.
  first->AddApiKey("both", "f");
  first->AddApiKey("onlyFirst", "f");
  second->AddApiKey("both", "s");
  second->AddApiKey("onlySecond", "s");
  first->AddApiKeyPrefix("p", "f");
  second->AddApiKeyPrefix("p", "s");
  // Header names in this map compare with letter case, so "H" and "h" remain two entries.
  first->DefaultHeaders()->Set("H", "f");
  second->DefaultHeaders()->Set("h", "s");
  auto merged = Configuration::MergeConfigurations(first, second);
  auto keys = merged->ApiKey()->Entries();
  EXPECT_EQ(keys, (std::vector<StringMap::Entry>{
                      {"both", "s"}, {"onlyFirst", "f"}, {"onlySecond", "s"}}));
  EXPECT_EQ(merged->ApiKeyPrefix()->TryGet("p"), "s");
  EXPECT_EQ(merged->DefaultHeaders()->Count(), 2u);
  // Writes to the merged map and later writes to an input must not reach each other, which shows
  // the maps are copied.
  merged->ApiKey()->Set("new", "x");
  first->AddApiKey("late", "x");
  EXPECT_FALSE(first->ApiKey()->ContainsKey("new"));
  EXPECT_FALSE(second->ApiKey()->ContainsKey("new"));
  EXPECT_FALSE(merged->ApiKey()->ContainsKey("late"));
}

TEST(MergeConfigurations, SettingRules) {
  auto first = std::make_shared<Configuration>();
  auto second = std::make_shared<Configuration>();
  first->SetAccessToken("token");
  // An empty token is still a value and hides the first one; only nullopt, tried further down,
  // falls back to "token".
  second->SetAccessToken("");
  first->SetUseDefaultCredentials(true);
  first->SetTimeout(std::chrono::seconds(5));
  first->SetUsername("user");
  first->SetPassword("secret");
  auto proxy = std::make_shared<backend::http::WebProxy>(backend::http::WebProxy{"http://p:1"});
  first->SetProxy(proxy);
  first->SetServers(std::make_shared<backend::runtime::ServerList>());
  auto ops = std::make_shared<backend::runtime::OperationServerMap>();
  (*ops)["x"] = {};
  second->SetOperationServers(ops);
  auto merged = Configuration::MergeConfigurations(first, second);
  EXPECT_EQ(merged->AccessToken(), "");
  // Plain settings come from the second even if nobody set them there, so its false and its 100
  // seconds replace the true and 5 seconds of the first.
  EXPECT_FALSE(merged->UseDefaultCredentials());
  EXPECT_EQ(merged->Timeout(), std::chrono::seconds(100));
  // Username, password and proxy were never set on the second, so the values of the first survive.
  EXPECT_EQ(merged->Username(), "user");
  EXPECT_EQ(merged->Password(), "secret");
  EXPECT_EQ(merged->Proxy(), proxy);
  // Operation servers are not carried over: the "x" entry of the second is gone.
  EXPECT_TRUE(merged->OperationServers()->empty());
  auto concrete = std::dynamic_pointer_cast<const Configuration>(merged);
  ASSERT_NE(concrete, nullptr);
  EXPECT_EQ(dynamic_cast<const GlobalConfiguration*>(merged.get()), nullptr);
  // The empty server list set on the first is not carried over either; the result has one entry.
  EXPECT_EQ(concrete->Servers()->size(), 1u);

  second->SetAccessToken(std::nullopt);
  EXPECT_EQ(Configuration::MergeConfigurations(first, second)->AccessToken(), "token");

  // A base path of nullopt on the second falls back to that of the first, here the global
  // instance.
  auto noBase = std::make_shared<Configuration>();
  noBase->SetBasePath(std::nullopt);
  EXPECT_EQ(Configuration::MergeConfigurations(GlobalConfiguration::Instance(), noBase)->BasePath(),
            Configuration().BasePath());
}

TEST(DefaultExceptionFactory, StatusLimitAndMessage) {
  const ExceptionFactory& factory = Configuration::DefaultExceptionFactory();
  // The limit is 400: 399 gives no error, and neither does status 0.
  EXPECT_EQ(factory("Op", ApiResponse<std::string>(399, "")), nullptr);
  EXPECT_EQ(factory("Op", ApiResponse<std::string>(0, "")), nullptr);
  auto headers = std::make_shared<backend::runtime::TextMultimap>();
  // The last argument is the raw body, which becomes both the end of the message and the error
  // content.
  auto error = factory("Op", ApiResponse<std::string>(400, headers, "", std::string("body")));
  ASSERT_NE(error, nullptr);
  try {
    std::rethrow_exception(error);
  } catch (const ApiException& e) {
    EXPECT_EQ(e.ErrorCode(), 400);
    EXPECT_STREQ(e.what(), "Error calling Op: body");
    EXPECT_EQ(e.ErrorContent(), "body");
    EXPECT_EQ(e.Headers(), headers);
  }
  try {
    // Without a raw body the message ends after the colon and the blank, and the content is
    // nullopt rather than empty. Catching the base type works for either package's exception.
    std::rethrow_exception(factory("Get2", ApiResponse<std::string>(500, "")));
  } catch (const backend::runtime::ApiExceptionBase& e) {
    EXPECT_STREQ(e.what(), "Error calling Get2: ");
    EXPECT_EQ(e.ErrorContent(), std::nullopt);
  }
  // Each package raises its own exception type.
  auto other = Tarvo::BActivityApi::Client::Configuration::DefaultExceptionFactory()(
      "Op", ApiResponse<std::string>(404, ""));
  EXPECT_THROW(std::rethrow_exception(other), Tarvo::BActivityApi::Client::ApiException);
  EXPECT_FALSE((std::is_same_v<ApiException, Tarvo::BActivityApi::Client::ApiException>));
}

TEST(GlobalConfiguration, NoneCanBeStored) {
  auto saved = GlobalConfiguration::Instance();
  // A stored null is returned as it is; Instance does not build the defaults again, and merging
  // two nulls passes the null on.
  GlobalConfiguration::SetInstance(nullptr);
  EXPECT_EQ(GlobalConfiguration::Instance(), nullptr);
  EXPECT_EQ(Configuration::MergeConfigurations(nullptr, nullptr), nullptr);
  // Later tests need the old instance back. Keep the checks above non-fatal, since an ASSERT would
  // return before this line.
  GlobalConfiguration::SetInstance(saved);
  EXPECT_EQ(GlobalConfiguration::Instance(), saved);
}

}  // namespace

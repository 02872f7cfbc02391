/*
 * Checks how each package's Configuration gets its defaults, how its setters treat null and empty
 * input, and how server URLs are built from templates and variables. Packages share the same
 * behaviour but carry their own hosts, versions and timeout types. Host overrides live in a static
 * table read when a Configuration is built, so a test that sets one has to clear it again. The
 * other tests work on local objects.
 */
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <filesystem>

#include "backend/runtime/packages/ActivityPackage.h"
#include "backend/runtime/packages/ConfigPackage.h"
#include "backend/runtime/packages/CrossPromotionPackage.h"
#include "backend/runtime/packages/LevelPackage.h"
#include "backend/runtime/packages/TournamentPackage.h"
#include "backend/runtime/packages/UserPackage.h"
#include "tests/backend/runtime/ErrorText.h"

namespace {

using backend::runtime::ArgumentError;
using backend::runtime::ArgumentNullError;
using backend::runtime::InvalidOperationError;
using backend::runtime::StringMap;
using namespace Tarvo::BUserApi::Client;
using backend::testing::ErrorOf;

TEST(Configuration, UserPackageDefaults) {
  Configuration c;
  EXPECT_EQ(c.BasePath(), "https://user.backend.vantora.invalid");
  ASSERT_EQ(c.Servers()->size(), 1u);
  // The base path and the first server entry must agree, since either can supply the request URL.
  EXPECT_EQ(c.Servers()->at(0).at("url").as_string(), *c.BasePath());
  EXPECT_EQ(c.Servers()->at(0).at("description").as_string(), "No description provided");
  EXPECT_TRUE(c.OperationServers()->empty());
  EXPECT_EQ(c.Timeout(), std::chrono::seconds(100));
  EXPECT_EQ(c.DateTimeFormat(), "o");
  EXPECT_EQ(c.TempFolderPath()->back(), '/');
  EXPECT_EQ(c.UserAgent(), "OpenAPI-Generator%2F1.3.6%2Fcpp");
  EXPECT_FALSE(c.UseDefaultCredentials());
  EXPECT_EQ(c.Proxy(), nullptr);
  EXPECT_FALSE(c.AccessToken());
  EXPECT_EQ(c.DefaultHeaders()->Count(), 0u);
  EXPECT_EQ(std::string(Configuration::Version), "1.3.6");
}

TEST(Configuration, PackageTablesDiffer) {
  Tarvo::BConfigApi::Client::Configuration config;
  EXPECT_EQ(config.BasePath(), "https://config.backend.vantora.invalid/v1.0.2");
  EXPECT_EQ(config.GetServerUrl(1), "http://localhost:8080/v1.0.2");
  // These packages expose the timeout as a bare number, whereas the user package returns a
  // duration.
  EXPECT_EQ(Tarvo::BActivityApi::Client::Configuration().Timeout(), 100000);
  EXPECT_EQ(Tarvo::BTournamentApi::Client::Configuration().Timeout(), 100000);
  EXPECT_EQ(Tarvo::BTournamentApi::Client::Configuration().BasePath(),
            "https://tournament.backend.vantora.invalid/v1.0.47");
  EXPECT_EQ(Tarvo::BLevelApi::Client::Configuration().UserAgent(),
            "OpenAPI-Generator%2F1.0.0%2Fcpp");
  // This package has one server, so index 1 is already out of range; a negative index gets the
  // same message.
  EXPECT_EQ(ErrorOf([] { Tarvo::BCrossPromotionApi::Client::Configuration().GetServerUrl(1); }),
            "Invalid index 1 when selecting the server. Must be less than 1.");
  EXPECT_EQ(ErrorOf([] { Configuration().GetServerUrl(-1); }),
            "Invalid index -1 when selecting the server. Must be less than 1.");
}

TEST(Configuration, HostSettingsGiveTheBaseUrl) {
  // The override replaces scheme and host only: the trailing slash is dropped before the package's
  // version path is appended.
  backend::runtime::ServiceHosts::Set("backend_activity_host", "http://127.0.0.1:4321/");
  EXPECT_EQ(Tarvo::BActivityApi::Client::Configuration().BasePath(),
            "http://127.0.0.1:4321/v1.0.8");
  // A host without a scheme gets https, and its port is kept.
  backend::runtime::ServiceHosts::Set("backend_activity_host", "example.org:8443");
  EXPECT_EQ(Tarvo::BActivityApi::Client::Configuration().BasePath(),
            "https://example.org:8443/v1.0.8");
  // An empty value brings back the built-in host, which also keeps the override from leaking into
  // later tests.
  backend::runtime::ServiceHosts::Set("backend_activity_host", "");
  EXPECT_EQ(Tarvo::BActivityApi::Client::Configuration().BasePath(),
            "https://activity.backend.vantora.invalid/v1.0.8");
}

TEST(Configuration, SetterRules) {
  Configuration c;
  // Null and empty both return to the default "o" pattern.
  c.SetDateTimeFormat(std::nullopt);
  EXPECT_EQ(c.DateTimeFormat(), "o");
  c.SetDateTimeFormat("");
  EXPECT_EQ(c.DateTimeFormat(), "o");
  c.SetDateTimeFormat("yyyy");
  EXPECT_EQ(c.DateTimeFormat(), "yyyy");

  std::string system = Configuration::SystemTempFolder();
  c.SetTempFolderPath("");
  EXPECT_EQ(c.TempFolderPath(), system);
  // The process id keeps parallel runs apart, and the extra level "a" makes the setter create a
  // parent folder as well.
  auto dir =
      std::filesystem::temp_directory_path() / ("cfg-test-" + std::to_string(getpid())) / "a";
  c.SetTempFolderPath(dir.string());
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  EXPECT_EQ(c.TempFolderPath(), dir.string() + "/");
  // A path that already ends in a slash does not get a second one.
  c.SetTempFolderPath(dir.string() + "/");
  EXPECT_EQ(c.TempFolderPath(), dir.string() + "/");
  std::filesystem::remove_all(dir.parent_path());

  // Kept so that the comparison below can show that a refused null leaves the old collection in
  // place.
  auto keys = c.ApiKey();
  EXPECT_EQ(ErrorOf([&] { c.SetApiKey(nullptr); }), "ApiKey collection may not be null.");
  EXPECT_EQ(ErrorOf([&] { c.SetApiKeyPrefix(nullptr); }),
            "ApiKeyPrefix collection may not be null.");
  EXPECT_EQ(ErrorOf([&] { c.SetServers(nullptr); }), "Servers may not be null.");
  EXPECT_EQ(ErrorOf([&] { c.SetOperationServers(nullptr); }), "Operation servers may not be null.");
  EXPECT_EQ(c.ApiKey(), keys);
  EXPECT_EQ(c.Servers()->size(), 1u);
  // Unlike the four collections above, the base path and default headers accept null.
  c.SetBasePath(std::nullopt);
  c.SetDefaultHeaders(nullptr);
  EXPECT_FALSE(c.BasePath());
  EXPECT_EQ(c.DefaultHeaders(), nullptr);
}

TEST(Configuration, ApiKeyWithPrefix) {
  Configuration c;
  c.AddApiKey("key", "first");
  // Adding the same key again replaces the earlier value.
  c.AddApiKey("key", "k");
  c.AddApiKeyPrefix("both", "Bearer");
  c.AddApiKey("both", "t");
  c.AddApiKeyPrefix("X-GAME-ID", "game");
  EXPECT_EQ(c.GetApiKeyWithPrefix("key"), "k");
  EXPECT_EQ(c.GetApiKeyWithPrefix("both"), "Bearer t");
  // A prefix with no stored key still gives a result, the prefix and its space with nothing after;
  // only when both are absent is there none.
  EXPECT_EQ(c.GetApiKeyWithPrefix("X-GAME-ID"), "game ");
  EXPECT_EQ(c.GetApiKeyWithPrefix("neither"), std::nullopt);
}

TEST(Configuration, ConstructorFromMaps) {
  StringMap headers{{"h", "1"}};
  StringMap empty;
  // The headers are null here too, so the message shows that the base path is checked first.
  EXPECT_EQ(ErrorOf([] { Configuration(nullptr, nullptr, nullptr, std::string("  ")); }),
            "The provided basePath is invalid.");
  try {
    // Headers and API keys are both null, and the error names the headers, so they are checked
    // before the keys.
    Configuration(nullptr, nullptr, &empty, std::string("http://x"));
    // Without this, a constructor that did not throw would pass unnoticed.
    FAIL();
  } catch (const ArgumentNullError& e) {
    EXPECT_EQ(e.ParamName(), "defaultHeaders");
  }
  try {
    Configuration(&empty, nullptr, &empty);
    FAIL();
  } catch (const ArgumentNullError& e) {
    EXPECT_EQ(e.ParamName(), "apiKey");
  }
  Configuration c(&headers, &empty, &empty, std::string("http://x"));
  // Changing the source map afterwards must not show in the configuration, which proves that the
  // constructor copied it.
  headers.Set("h", "2");
  EXPECT_EQ(c.DefaultHeaders()->TryGet("h"), "1");
  EXPECT_EQ(c.BasePath(), "http://x");
  EXPECT_EQ(Configuration(&empty, &empty, &empty).BasePath(), Configuration().BasePath());
}

TEST(Configuration, ServerVariables) {
  Configuration c;
  auto servers = std::make_shared<backend::runtime::ServerList>();
  servers->push_back(boost::json::parse(R"({"url": "https://s{v}.example/{v}/{free}",
      "description": "d",
      "variables": {"v": {"default_value": "1", "enum_values": ["1", "2"]}}})")
                         .as_object());
  // The default "9" is deliberately outside the allowed values, to show how defaults are treated.
  servers->push_back(boost::json::parse(R"({"url": "https://{v}",
      "variables": {"v": {"default_value": "9", "enum_values": ["1"]}}})")
                         .as_object());
  servers->push_back(boost::json::parse(R"({"description": "no url"})").as_object());
  servers->push_back(boost::json::parse(R"({"url": 3})").as_object());
  // Four broken records, at indexes 4 to 7: a number among the allowed values, a string instead of
  // an array, no allowed values, and no default.
  for (const char* variable : {R"({"default_value": "1", "enum_values": [1]})",
                               R"({"default_value": "1", "enum_values": "1"})",
                               R"({"default_value": "1"})", R"({"enum_values": ["1"]})"}) {
    boost::json::object entry{{"url", "https://{v}"}};
    entry["variables"] = boost::json::object{{"v", boost::json::parse(variable)}};
    servers->push_back(entry);
  }
  c.SetServers(servers);
  // Both uses of {v} are replaced, while {free} has no variable and stays as written.
  EXPECT_EQ(c.GetServerUrl(0), "https://s1.example/1/{free}");
  // A given value overrides the default, and a name the server does not define is ignored.
  EXPECT_EQ(c.GetServerUrl(0, {{"v", "2"}, {"other", "x"}}), "https://s2.example/2/{free}");
  EXPECT_EQ(ErrorOf([&] {
              c.GetServerUrl(0, {{"v", "3"}});
            }),
            "The variable `v` in the server URL has invalid value #3. Must be 1, 2");
  // A default is used without being checked against the allowed values; only a given value is, as
  // "3" was above.
  EXPECT_EQ(c.GetServerUrl(1), "https://9");
  // Setting the list accepted these entries, so a bad URL is noticed only when its index is
  // selected.
  EXPECT_THROW(c.GetServerUrl(2), backend::runtime::InvalidDataError);
  EXPECT_THROW(c.GetServerUrl(3), backend::runtime::InvalidDataError);
  // A malformed variable record fails whether its default or a given value would be used.
  for (int index = 4; index < 8; ++index) {
    EXPECT_THROW(c.GetServerUrl(index), backend::runtime::InvalidDataError) << index;
    EXPECT_THROW(c.GetServerUrl(index, {{"v", "1"}}), backend::runtime::InvalidDataError) << index;
  }

  EXPECT_EQ(c.GetOperationServerUrl(std::nullopt, 0), std::nullopt);
  // An unknown operation gives no URL, and its index 7 is not reported as out of range.
  EXPECT_EQ(c.GetOperationServerUrl("op", 7), std::nullopt);
  auto ops = std::make_shared<backend::runtime::OperationServerMap>();
  (*ops)["op"] = *servers;
  c.SetOperationServers(ops);
  EXPECT_EQ(c.GetOperationServerUrl("op", 0, {{"v", "2"}}), "https://s2.example/2/{free}");
}

TEST(Configuration, DebugReport) {
  std::string report = Configuration::ToDebugReport();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(report.rfind("C++ SDK (Tarvo.BUserApi) Debug Report:\n    OS: ", 0), 0u);
  EXPECT_EQ(report.back(), '\n');
  std::string tail = "    Version of the API: 1.3.6\n    SDK Package Version: 1.3.6\n";
  EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
  // The title takes one line break and the tail two, leaving two for the lines in between.
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 5);
  std::string level = Tarvo::BLevelApi::Client::Configuration::ToDebugReport();
  // Here the API and package versions differ, so swapping them would show; in the user package
  // both are 1.3.6.
  EXPECT_NE(level.find("Version of the API: 1.4.0\n    SDK Package Version: 1.0.0\n"),
            std::string::npos);
}

}  // namespace

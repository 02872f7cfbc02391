/*
 * Checks how the REST client turns an endpoint into a request and an answer into a value or an
 * exception, and how references resolve against a base address. The fixture installs process-wide
 * JSON defaults and resets the shared fake server before each test, then clears the defaults
 * afterwards. A test registers canned replies with Answer, calls the client and blocks on Get, and
 * reads back the requests that the fake recorded.
 */
#include <gtest/gtest.h>

#include <boost/describe/class.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/sdk/RestClient.h"
#include "backend/sdk/UriReference.h"
#include "json/Defaults.h"
#include "tests/backend/sdk/FakeBackend.h"

namespace {

using Tarvo::TarvoApiClient::RequestException;
using Tarvo::TarvoApiClient::RestClient;
using Tarvo::TarvoApiClient::UriReference;
using namespace sdktest;

// Name and Note are optional so that an unset one can be left out of the JSON, whereas Count is
// always written.
struct Item {
  std::optional<std::string> Name;
  std::optional<std::string> Note;
  int Count = 0;
};
// Describes the members to the JSON code; with the camel-case policy, Name travels as "name".
BOOST_DESCRIBE_STRUCT(Item, (), (Name, Note, Count))

TEST(UriReference, ResolvesByTheRfcExamples) {
  // The base has a parameter and a query so that the cases show what survives: "g" replaces
  // "d;p?q" entirely, "?y" keeps "d;p", and "#s" keeps the query as well.
  const std::string base = "http://a/b/c/d;p?q";
  // Surplus parent steps stop at the root: "../../../g" climbs three levels from /b/c/ where only
  // two exist, and still gives /g. Dots count only as whole segments, so "g." and "..g" stay as
  // they are.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"g:h", "g:h"},
      {"g", "http://a/b/c/g"},
      {"./g", "http://a/b/c/g"},
      {"g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"},
      {"//g", "http://g"},
      {"?y", "http://a/b/c/d;p?y"},
      {"g?y", "http://a/b/c/g?y"},
      {"#s", "http://a/b/c/d;p?q#s"},
      {"g#s", "http://a/b/c/g#s"},
      {";x", "http://a/b/c/;x"},
      {"", "http://a/b/c/d;p?q"},
      {".", "http://a/b/c/"},
      {"./", "http://a/b/c/"},
      {"..", "http://a/b/"},
      {"../g", "http://a/b/g"},
      {"../..", "http://a/"},
      {"../../g", "http://a/g"},
      {"../../../g", "http://a/g"},
      {"/./g", "http://a/g"},
      {"/../g", "http://a/g"},
      {"g.", "http://a/b/c/g."},
      {"..g", "http://a/b/c/..g"},
      {"./../g", "http://a/b/g"},
      {"g/./h", "http://a/b/c/g/h"},
      {"g/../h", "http://a/b/c/h"},
      {"g;x=1/../y", "http://a/b/c/y"},
  };
  for (const auto& [reference, expected] : cases)
    EXPECT_EQ(UriReference::Resolve(base, reference), expected) << reference;
  // A base without a path still gets a slash between the port and the reference.
  EXPECT_EQ(UriReference::Resolve("http://h:1", "x"), "http://h:1/x");
}

class Rest : public ::testing::Test {
 protected:
  void SetUp() override {
    json::Defaults::Install(
        {.naming = json::NamingPolicy::kCamelCase, .nulls = json::NullHandling::kIgnore});
    FakeBackend::Instance().Reset();
  }
  void TearDown() override { json::Defaults::Clear(); }

  static void Answer(const std::string& method, const std::string& path, int status,
                     std::string body) {
    // The handler runs after Answer has returned, so it captures copies of the status and body,
    // not references.
    FakeBackend::Instance().On(method, path, [=](const Request&, httplib::Response& response) {
      response.status = status;
      if (!body.empty()) response.set_content(body, "application/json");
    });
  }
  // The trailing slash matters: "items/1" resolves to /api/items/1, while under the reference
  // rules a base ending in "/api" would lose that segment.
  std::string Base() const { return FakeBackend::Instance().Origin() + "/api/"; }
};

// The token and the game's identifier go to the helper's own origin alone.
TEST_F(Rest, EndpointsOnAnotherOriginAreRefused) {
  RestClient client(Base(), "tok", "game-1");
  Answer("GET", "/api/x", 200, "1");
  const std::string origin = FakeBackend::Instance().Origin();  // http://127.0.0.1:<port>
  // Searches from the end because the scheme is followed by a colon too.
  const std::string port = origin.substr(origin.rfind(':') + 1);
  struct Case {
    std::string endpoint;
    bool sent;
  };
  // The first three name the same origin: relative, absolute, and with the scheme in capitals. The
  // others change the host, port or scheme. Where an @ appears, the text before it is user
  // information, so the real host is what follows.
  const std::vector<Case> cases{
      {"x", true},
      {origin + "/api/x", true},
      {"HTTP://127.0.0.1:" + port + "/api/x", true},
      {"http://127.0.0.2:" + port + "/api/x", false},
      {"http://127.0.0.1:1/api/x", false},
      {"//evil.test/api/x", false},
      {"//127.0.0.1:" + port + "@evil.test/api/x", false},
      {"https://127.0.0.1:" + port + "/api/x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.endpoint);
    // Clears the recorded requests, so the counts below belong to this case alone.
    FakeBackend::Instance().Reset();
    Answer("GET", "/api/x", 200, "1");
    if (c.sent) {
      EXPECT_EQ(client.GetAsync<int>(c.endpoint).Get(), 1);
      EXPECT_EQ(FakeBackend::Instance().RequestsTo("/api/x").size(), 1u);
    } else {
      EXPECT_THROW(client.GetAsync<int>(c.endpoint).Get(), backend::runtime::InvalidOperationError);
      // The exception alone is not enough: the request must not have left at all, since it would
      // have carried the token.
      EXPECT_TRUE(FakeBackend::Instance().Requests().empty());
    }
  }
}

TEST_F(Rest, TypedAnswersFollowOneRule) {
  RestClient client(Base(), "tok", "game-1");
  Answer("GET", "/api/items/1", 200, R"({"name":"a","count":2})");
  Item item = client.GetAsync<Item>("items/1").Get();
  EXPECT_EQ(item.Name, "a");
  EXPECT_EQ(item.Count, 2);
  auto request = FakeBackend::Instance().RequestsTo("/api/items/1").at(0);
  EXPECT_EQ(request.Header("Authorization"), "Bearer tok");
  EXPECT_EQ(request.Header("X-GAME-ID"), "game-1");

  Answer("GET", "/api/empty", 204, "");
  // An answer without a body becomes the type's default value: no Item here, and 0 for the int
  // below.
  EXPECT_FALSE(client.GetAsync<std::optional<Item>>("empty").Get().has_value());
  EXPECT_EQ(client.GetAsync<int>("empty").Get(), 0);

  // A literal null differs from a missing body: for a type that cannot be null it is an error that
  // names the type.
  Answer("GET", "/api/null", 200, "null");
  try {
    client.GetAsync<Item>("null").Get();
    FAIL();
  } catch (const backend::runtime::InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "Failed to deserialize response of type Item");
  }

  Answer("GET", "/api/missing", 404, "no such item");
  try {
    client.GetAsync<Item>("missing").Get();
    FAIL();
  } catch (const RequestException& e) {
    EXPECT_STREQ(e.what(), "no such item");
    EXPECT_EQ(e.StatusCode(), 404);
  }
  // The untyped call returns the 404 as data, where the typed call above threw.
  RestClient::Response raw = client.GetAsync("missing").Get();
  EXPECT_EQ(raw.StatusCode, 404);
  EXPECT_EQ(raw.Content->Body, "no such item");
}

TEST_F(Rest, SendsJsonAndFormBodies) {
  RestClient client(Base(), "", "");
  Answer("POST", "/api/items", 200, R"({"count":1})");
  Answer("PUT", "/api/items", 200, R"({"count":2})");
  Item sent{"a", std::nullopt, 3};
  EXPECT_EQ((client.PostJsonDataAsync<Item>("items", sent).Get().Count), 1);
  // The leading slash resolves from the root of the origin and reaches the same path as "items"
  // does from the base.
  EXPECT_EQ((client.PutJsonDataAsync<Item>("/api/items", sent).Get().Count), 2);
  // Form fields keep the order given, b before a; the space becomes "+" and the "&" becomes "%26".
  EXPECT_EQ((client.PostFormDataAsync<Item>("items", {{"b", "2 x"}, {"a", "1&"}}).Get().Count), 1);
  EXPECT_EQ((client.PutFormDataAsync<Item>("items", {{"k", "v"}}).Get().Count), 2);
  const auto requests = FakeBackend::Instance().RequestsTo("/api/items");
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].body, R"({"name":"a","count":3})");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(requests[1].method, "PUT");
  EXPECT_EQ(requests[2].body, "b=2+x&a=1%26");
  EXPECT_EQ(requests[2].Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[3].body, "k=v");
  // With an empty token and game identifier, the client sends neither header.
  for (const auto& r : requests) {
    EXPECT_EQ(r.Header("Authorization"), "<none>");
    EXPECT_EQ(r.Header("X-GAME-ID"), "<none>");
  }
  EXPECT_THROW(RestClient("not a url", "", ""), std::exception);
  // A line break in the token would begin a header of its own, so the constructor refuses it.
  EXPECT_THROW(RestClient(Base(), "a\r\nX-Evil: 1", ""), std::exception);
}

}  // namespace

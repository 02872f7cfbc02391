/*
 * Checks how a token pair is written to and read from JSON, when it counts as expired, and how
 * JsonWebToken decodes Base64url text and payloads. The expiry cases build a token around a chosen
 * payload, put it in AccessToken and ask IsExpired about a fixed moment. The JSON defaults are set
 * through static calls, so the fixture clears them after each test to keep one test's settings out
 * of the next.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "backend/sdk/JsonWebToken.h"
#include "backend/sdk/TokenData.h"
#include "json/Defaults.h"
#include "json/Error.h"
#include "tests/backend/sdk/SdkTestSupport.h"

namespace {

using Tarvo::TarvoApiClient::JsonWebToken;
using Tarvo::TarvoApiClient::JsonWebTokenError;
using Tarvo::TarvoApiClient::TokenData;
using namespace std::chrono_literals;
using sdktest::JwtWithPayload;

class TokenDataTest : public ::testing::Test {
 protected:
  void TearDown() override { json::Defaults::Clear(); }
};

TEST_F(TokenDataTest, WritesSnakeCaseIndentedAndLeavesOutNoneUnderTheSdkDefaults) {
  TokenData pair;
  pair.AccessToken = "a.b.c";
  pair.RefreshToken = "r";
  // No defaults are installed yet, so the names and the indentation come from the pair itself; the
  // second check shows that camel case defaults leave the names alone.
  EXPECT_EQ(pair.ToJson(), "{\n  \"access_token\": \"a.b.c\",\n  \"refresh_token\": \"r\"\n}");
  json::Defaults::Install(
      {.naming = json::NamingPolicy::kCamelCase, .nulls = json::NullHandling::kIgnore});
  // An absent refresh token is left out under kIgnore instead of being written as null.
  pair.RefreshToken.reset();
  EXPECT_EQ(pair.ToJson(), "{\n  \"access_token\": \"a.b.c\"\n}");
}

TEST_F(TokenDataTest, ReadsTheIdentityServersAnswer) {
  json::Defaults::Install(
      {.naming = json::NamingPolicy::kCamelCase, .nulls = json::NullHandling::kIgnore});
  // REFRESH_TOKEN is matched in spite of its case, and members the pair does not hold, such as
  // scope, are passed over.
  TokenData full = TokenData::FromJson(
      R"({"access_token":"A","expires_in":300,"refresh_expires_in":1800,"REFRESH_TOKEN":"R",)"
      R"("token_type":"Bearer","not-before-policy":0,"scope":"profile email"})");
  EXPECT_EQ(full.AccessToken, "A");
  EXPECT_EQ(full.RefreshToken, "R");

  TokenData refreshOnly = TokenData::FromJson(R"({"refresh_token":"R"})");
  EXPECT_EQ(refreshOnly.AccessToken, "");
  EXPECT_EQ(refreshOnly.RefreshToken, "R");

  // JSON null becomes empty text, not an absent refresh token.
  TokenData nulls = TokenData::FromJson(R"({"access_token":null,"refresh_token":null})");
  EXPECT_EQ(nulls.AccessToken, "");
  EXPECT_EQ(nulls.RefreshToken, "");

  TokenData literalNull = TokenData::FromJson("null");
  EXPECT_EQ(literalNull.AccessToken, "");
  EXPECT_EQ(literalNull.RefreshToken, "");

  EXPECT_THROW(TokenData::FromJson("not json"), json::Error);
}

TEST_F(TokenDataTest, ExpiryFollowsTheExpClaim) {
  const auto now = std::chrono::system_clock::now();
  const long long nowSeconds = sdktest::UnixSeconds(now);
  // Cut to whole seconds, the unit of exp. A leftover fraction of, say, half a second would carry
  // the last check of this test, one millisecond short of the expiry, past it.
  const auto at = std::chrono::system_clock::time_point(std::chrono::seconds(nowSeconds));
  struct Case {
    std::string label;
    std::string token;
    bool expired;
  };
  const std::string exp = R"({"exp":)";
  // A token is expired from the very second named in exp, and also whenever no usable exp can be
  // read from it.
  const std::vector<Case> cases{
      {"one second ahead", JwtWithPayload(exp + std::to_string(nowSeconds + 1) + "}"), false},
      {"one second past", JwtWithPayload(exp + std::to_string(nowSeconds - 1) + "}"), true},
      {"exactly now", JwtWithPayload(exp + std::to_string(nowSeconds) + "}"), true},
      {"far future as a double", JwtWithPayload(exp + "4.0E9}"), false},
      {"no exp", JwtWithPayload(R"({"sub":"u"})"), true},
      {"exp null", JwtWithPayload(R"({"exp":null})"), true},
      {"exp text", JwtWithPayload(R"({"exp":"9999999999"})"), true},
      {"exp beyond the last date", JwtWithPayload(exp + "1e300}"), true},
      {"payload not an object", JwtWithPayload("[1]"), true},
      {"payload not JSON", JwtWithPayload("{"), true},
      {"two parts", "abc.def", true},
      {"four parts", JwtWithPayload(exp + "4000000000}") + ".x", true},
      {"not Base64url", "a.#$%.c", true},
      {"empty", "", true},
  };
  for (const auto& c : cases) {
    TokenData pair;
    pair.AccessToken = c.token;
    EXPECT_EQ(pair.IsExpired(at), c.expired) << c.label;
  }
  // Halves round to even: 2.5 is 2 and 3.5 is 4.
  const auto second = [](int s) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(s));
  };
  TokenData half;
  half.AccessToken = JwtWithPayload(exp + "2.5}");
  // Rounding halves up would turn 2.5 into 3 and fail here; rounding them down would turn 3.5 into
  // 3 and fail at second 3 below.
  EXPECT_TRUE(half.IsExpired(second(2)));
  EXPECT_FALSE(half.IsExpired(second(1)));
  half.AccessToken = JwtWithPayload(exp + "3.5}");
  EXPECT_FALSE(half.IsExpired(second(3)));
  EXPECT_TRUE(half.IsExpired(second(4)));

  TokenData future;
  future.AccessToken = JwtWithPayload(exp + std::to_string(nowSeconds + 3600) + "}");
  EXPECT_FALSE(future.IsExpired());
  EXPECT_TRUE(future.IsExpired(at + 3600s));
  EXPECT_FALSE(future.IsExpired(at + 3599s + 999ms));
}

TEST(JsonWebToken, DecodesBase64UrlWithAndWithoutPadding) {
  // The digits are 63 for _, 62 for - and 60 for 8: 111111 111110 111100 gives ff, ef and two
  // spare bits.
  EXPECT_EQ(JsonWebToken::DecodeBase64Url("_-8"), "\xff\xef");
  EXPECT_EQ(JsonWebToken::DecodeBase64Url("_-8="), "\xff\xef");
  EXPECT_EQ(JsonWebToken::DecodeBase64Url("YQ"), "a");
  EXPECT_EQ(JsonWebToken::DecodeBase64Url(""), "");
  // Slash and plus belong to the standard alphabet, not to the URL one. A lone character carries
  // six bits, too few for a byte.
  EXPECT_THROW(JsonWebToken::DecodeBase64Url("/+8"), JsonWebTokenError);
  EXPECT_THROW(JsonWebToken::DecodeBase64Url("Y"), JsonWebTokenError);
  EXPECT_THROW(JsonWebToken::DecodeBase64Url("Y*=="), JsonWebTokenError);
  const json::Object claims =
      JsonWebToken::DecodePayload(JwtWithPayload(R"({"sub":"ünï","exp":5})"));
  EXPECT_EQ(claims.at("sub").as_string(), "ünï");
  EXPECT_EQ(claims.at("exp").as_int64(), 5);
}

}  // namespace

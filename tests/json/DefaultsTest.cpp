/*
 * Checks the shared settings that Serializer falls back on: how Install and Clear change later
 * calls, how the defaults combine with settings passed to one call, and what a thread sees while
 * another one switches them. The tests write and read small records and compare the exact JSON
 * text. The defaults outlast a single call, so each test holds a DefaultsGuard from its first
 * line.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/json/TestRecords.h"

namespace {

using json::Serializer;

struct TokenPair {
  std::optional<std::string> AccessToken;
  std::optional<std::string> RefreshToken;
};
// Boost.Describe makes the listed members known by name, in this order; a member missing from the
// list is not part of the description.
BOOST_DESCRIBE_STRUCT(TokenPair, (), (AccessToken, RefreshToken))

struct Event {
  int Id = 0;
  std::optional<std::string> Channel;
  std::map<std::string, int> Counts;
};
BOOST_DESCRIBE_STRUCT(Event, (), (Id, Channel, Counts))

const json::Settings kSdkDefaults{.naming = json::NamingPolicy::kCamelCase,
                                  .nulls = json::NullHandling::kIgnore};

TEST(Defaults, SwitchingChangesEveryLaterCall) {
  jt::DefaultsGuard guard;
  const Event event{7, std::nullopt, {{"MixedKey", 1}}};
  EXPECT_EQ(Serializer::Write(event), R"({"Id":7,"Channel":null,"Counts":{"MixedKey":1}})");

  json::Defaults::Install(kSdkDefaults);
  // camelCase for names without an explicit name, nulls left out, map keys unchanged.
  EXPECT_EQ(Serializer::Write(event), R"({"id":7,"counts":{"MixedKey":1}})");
  // Explicit names are kept.
  jt::Container container;
  container.Version = "2";
  // An empty list is not a null, so kIgnore keeps both of them in the text.
  EXPECT_EQ(Serializer::Write(container), R"({"Version":"2","Houses":[],"log":[]})");

  json::Defaults::Clear();
  EXPECT_EQ(Serializer::Write(event), R"({"Id":7,"Channel":null,"Counts":{"MixedKey":1}})");
}

TEST(Defaults, TextsOfBothFormsReadAlike) {
  jt::DefaultsGuard guard;
  const Event event{3, "score-submit", {{"a", 1}}};
  const std::string before = Serializer::Write(event);
  json::Defaults::Install(kSdkDefaults);
  const std::string after = Serializer::Write(event);
  EXPECT_NE(before, after);
  // Member names match in any case, so "Channel" and "channel" both fill Channel while the
  // camelCase defaults are installed.
  for (const std::string& text : {before, after}) {
    const auto read = Serializer::Read<Event>(text);
    EXPECT_EQ(read.Id, 3);
    EXPECT_EQ(read.Channel, "score-submit");
  }
  json::Defaults::Clear();
  EXPECT_EQ(Serializer::Read<Event>(after).Channel, "score-submit");
}

TEST(Defaults, IgnoredNullLeavesTheMemberUnchanged) {
  jt::DefaultsGuard guard;
  Event event{1, "kept", {}};
  // Without defaults a null is a value like any other and empties the optional.
  Serializer::Populate(R"({"channel":null})", event);
  EXPECT_EQ(event.Channel, std::nullopt);

  event.Channel = "kept";
  json::Defaults::Install(kSdkDefaults);
  // With kIgnore both nulls are passed over as if the members were absent, even for Id, an int
  // that could not hold one.
  Serializer::Populate(R"({"channel":null,"id":null})", event);
  EXPECT_EQ(event.Channel, "kept");
  EXPECT_EQ(event.Id, 1);
  // Null elements of a list are still written: an empty slot is one.
  EXPECT_EQ(Serializer::Write(std::vector<std::optional<int>>{1, std::nullopt}), "[1,null]");
}

TEST(Defaults, CallSettingsReplaceOnlyWhatTheySet) {
  jt::DefaultsGuard guard;
  const TokenPair pair{"a.b.c", std::nullopt};
  // Only the naming is set here; the null handling stays unset and is open to the defaults.
  const json::Settings snake{.naming = json::NamingPolicy::kSnakeCase};
  EXPECT_EQ(Serializer::Write(pair, snake), R"({"access_token":"a.b.c","refresh_token":null})");
  json::Defaults::Install(kSdkDefaults);
  // The naming is replaced; the defaults still leave the null out.
  EXPECT_EQ(Serializer::Write(pair, snake), R"({"access_token":"a.b.c"})");
  // Names match in any case under a naming policy too, and expires_in, which TokenPair does not
  // declare, is skipped.
  const auto read = Serializer::Read<TokenPair>(
      R"({"ACCESS_TOKEN":"x","refresh_token":"y","expires_in":300})", snake);
  EXPECT_EQ(read.AccessToken, "x");
  EXPECT_EQ(read.RefreshToken, "y");
  // Over() keeps what the left side sets and fills the gaps from the right: the formatting comes
  // from the call, naming and nulls from the defaults.
  EXPECT_EQ(json::Settings{.formatting = json::Formatting::kIndented}.Over(kSdkDefaults),
            (json::Settings{.naming = json::NamingPolicy::kCamelCase,
                            .nulls = json::NullHandling::kIgnore,
                            .formatting = json::Formatting::kIndented}));
}

TEST(Defaults, ReadersOnOtherThreadsSeeWholeSets) {
  jt::DefaultsGuard guard;
  const Event event{1, std::nullopt, {}};
  std::thread writer([] {
    // Even rounds install and odd rounds clear, so the last one, 1999, leaves no defaults behind.
    for (int i = 0; i < 2000; ++i) {
      if (i % 2 == 0) {
        json::Defaults::Install(kSdkDefaults);
      } else {
        json::Defaults::Clear();
      }
    }
  });
  for (int i = 0; i < 2000; ++i) {
    const std::string text = Serializer::Write(event);
    // Each text must come from one whole set. A mix such as {"id":1,"channel":null,"counts":{}}
    // would mean that the naming was taken from one set and the null handling from another.
    EXPECT_TRUE(text == R"({"Id":1,"Channel":null,"Counts":{}})" ||
                text == R"({"id":1,"counts":{}})")
        << text;
  }
  writer.join();
}

}  // namespace

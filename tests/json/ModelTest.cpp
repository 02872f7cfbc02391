/*
 * Checks how the User and Profile models map to their JSON form: explicit member names, texts for
 * enumerations, and which members may be missing. UserJson builds the user document from one
 * table, so a test can drop a member or change a value while the rest stays valid. Most tests
 * compare the exact text or error message. A model with an empty required member can still be
 * written; the error comes when that text is read.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/json/TestRecords.h"

namespace {

using json::Serializer;

// The values are JSON fragments with their own quotes and go into the document unchanged. The
// order has to match the order in which User is written, because kUser is compared with the
// written text as a whole.
const std::vector<std::pair<std::string, std::string>> kUserMembers = {
    {"region", R"("WORLD_WIDE")"},
    {"platform", R"("IOS")"},
    {"id", R"("12345678-1234-1234-1234-123456789abc")"},
    {"username", R"("u")"},
    {"deviceId", R"("d")"},
    {"game", R"("g")"},
    {"profile", R"({"displayName":"D"})"},
    {"gameData", R"({"level":3,"nested":{"a":[1,2]}})"},
};

// The user's JSON without the members `omit`, with the values of `replace`.
std::string UserJson(const std::set<std::string>& omit = {},
                     const std::map<std::string, std::string>& replace = {}) {
  std::string text = "{";
  for (const auto& [name, value] : kUserMembers) {
    if (omit.count(name) > 0) continue;
    // Only the opening brace is there before the first member, so a size above 1 means that a
    // comma is due, even when the leading members were left out.
    if (text.size() > 1) text += ',';
    const auto r = replace.find(name);
    // A replacement is a JSON fragment too: `null` gives a null, while a text has to bring its
    // quotes. Names that are not in the table have no effect.
    text += '"' + name + "\":" + (r == replace.end() ? value : r->second);
  }
  return text + "}";
}

// Built at start-up from kUserMembers, which therefore has to be defined above it: objects like
// these are initialised in the order of their definition in the file.
const std::string kUser = UserJson();

const json::Settings kSdkDefaults{.naming = json::NamingPolicy::kCamelCase,
                                  .nulls = json::NullHandling::kIgnore};

TEST(Model, ReadsAndWritesItsExplicitNamesAndWireTexts) {
  jt::DefaultsGuard guard;
  json::Defaults::Install(kSdkDefaults);
  const auto user = Serializer::Read<jt::User>(kUser);
  EXPECT_EQ(user.Region, jt::User::RegionEnum::WORLDWIDE);
  EXPECT_EQ(user.Platform, jt::User::PlatformEnum::IOS);
  EXPECT_EQ(user.Id.text, "12345678-1234-1234-1234-123456789abc");
  EXPECT_EQ(user.Profile->DisplayName, "D");
  EXPECT_EQ(user.GameData->at("level"), json::Value(3));
  EXPECT_EQ(Serializer::Write(user), kUser);
  // Any case of a wire text reads.
  EXPECT_EQ(Serializer::Read<jt::User::RegionEnum>(R"("world_wide")"),
            jt::User::RegionEnum::WORLDWIDE);
}

TEST(Model, OptionalMembersLeftOutAndDefaultsWritten) {
  jt::DefaultsGuard guard;
  jt::User user;
  user.Username = "u";
  // Without the SDK defaults the unset optional member is still left out; nulls are written.
  EXPECT_EQ(Serializer::Write(user),
            R"({"region":"AE","id":"00000000-0000-0000-0000-000000000000","username":"u",)"
            R"("deviceId":null,"game":null,"profile":null,"gameData":null})");
  json::Defaults::Install(kSdkDefaults);
  // The four nulls go, but region and id stay: they are plain values and have no null that could
  // be left out.
  EXPECT_EQ(Serializer::Write(user),
            R"({"region":"AE","id":"00000000-0000-0000-0000-000000000000","username":"u"})");
}

TEST(Model, RequiredMembers) {
  jt::DefaultsGuard guard;
  json::Defaults::Install(kSdkDefaults);
  struct Case {
    std::string text;
    const char* message;
  };
  // The second text lacks three members and the error names deviceId: it comes before game, and it
  // is reported ahead of id, whose absence gives a different error. In the last text the user
  // lacks members as well, but the inner Profile fails first.
  for (const Case& c : {
           Case{UserJson({"username"}),
                "username is a required property for User and cannot be null"},
           Case{UserJson({"deviceId", "game", "id"}),
                "deviceId is a required property for User and cannot be null"},
           Case{UserJson({}, {{"username", "null"}}),
                "username is a required property for User and cannot be null"},
           Case{UserJson({"gameData"}),
                "gameData is a required property for User and cannot be null"},
           Case{R"({"profile":{},"username":"u"})",
                "displayName is a required property for Profile and cannot be null"},
       }) {
    SCOPED_TRACE(c.text);
    try {
      Serializer::Read<jt::User>(c.text);
      ADD_FAILURE() << "read succeeded";
    } catch (const json::RequiredMemberError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // Value-typed required members fail with the reader's own error.
  for (const std::string& text : {UserJson({"id"}), UserJson({"region"})}) {
    SCOPED_TRACE(text);
    try {
      Serializer::Read<jt::User>(text);
      ADD_FAILURE() << "read succeeded";
    } catch (const json::RequiredMemberError&) {
      ADD_FAILURE() << "the model's error for a value-typed member";
    } catch (const json::Error& e) {
      EXPECT_NE(std::string(e.what()).find("is missing"), std::string::npos) << e.what();
    }
  }
  // A null for a value-typed member fails, for an optional one it gives no value.
  EXPECT_THROW(Serializer::Read<jt::User>(UserJson({}, {{"id", "null"}})), json::Error);
  EXPECT_THROW(Serializer::Read<jt::User>(UserJson({}, {{"region", "null"}})), json::Error);
  EXPECT_EQ(Serializer::Read<jt::User>(UserJson({}, {{"platform", "null"}})).Platform,
            std::nullopt);
  EXPECT_EQ(Serializer::Read<jt::User>(UserJson({"platform"})).Platform, std::nullopt);
}

// A null element of a list or map of models stood for an empty model that wrote as an object
// which never read back; it fails as an empty object does. Records without required members
// still take their zero values.
TEST(Model, ANullElementOfModelsFailsAsAnEmptyObject) {
  for (const char* text : {"[null]", R"({"a": null})"}) {
    SCOPED_TRACE(text);
    try {
      // The first character tells the forms apart: a list is read into a vector, an object into a
      // map.
      if (text[0] == '[') {
        Serializer::Read<std::vector<jt::Profile>>(text);
      } else {
        Serializer::Read<std::map<std::string, jt::Profile>>(text);
      }
      ADD_FAILURE() << "read succeeded";
    } catch (const json::RequiredMemberError& e) {
      EXPECT_STREQ(e.what(), "displayName is a required property for Profile and cannot be null");
    }
  }
  // The null still takes its place in the list, so it is slots[0] and the object that follows is
  // slots[1].
  const auto slots = Serializer::Read<std::vector<jt::Slot>>(R"([null, {"isChoice": true}])");
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_FALSE(slots[0].isChoice);
}

TEST(Model, WrittenWithNoneInARequiredMemberDoesNotReadBack) {
  jt::DefaultsGuard guard;
  json::Defaults::Install(kSdkDefaults);
  auto user = Serializer::Read<jt::User>(kUser);
  user.Game.reset();
  const std::string text = Serializer::Write(user);
  // With kIgnore the empty Game is left out without an error, so the gap shows only when the text
  // is read.
  EXPECT_EQ(text.find(R"("game")"), std::string::npos);
  EXPECT_THROW(
      {
        try {
          Serializer::Read<jt::User>(text);
        } catch (const json::RequiredMemberError& e) {
          EXPECT_STREQ(e.what(), "game is a required property for User and cannot be null");
          // Passes the exception on to EXPECT_THROW once its message is compared; without this the
          // outer check would find that nothing was thrown.
          throw;
        }
      },
      json::RequiredMemberError);
}

TEST(Model, WireTextsOnlyAndUnknownMembersOnRequest) {
  // Neither a number nor the enumerator's own name will do: WORLDWIDE is read from "WORLD_WIDE",
  // in any case, but not from "WORLDWIDE".
  EXPECT_THROW(Serializer::Read<jt::User::RegionEnum>("1"), json::Error);
  EXPECT_THROW(Serializer::Read<jt::User::RegionEnum>(R"("WORLDWIDE")"), json::Error);
  EXPECT_THROW(Serializer::Read<jt::User::RegionEnum>(R"("MARS")"), json::Error);
  const json::Settings strict{.unknownMembers = json::UnknownMembers::kError};
  // kError refuses only names that match no member; "DisplayName" differs from displayName in case
  // alone and still reads.
  EXPECT_EQ(Serializer::Read<jt::Profile>(R"({"DisplayName":"a"})", strict).DisplayName, "a");
  try {
    Serializer::Read<jt::Profile>(R"({"displayName":"a","avatar":"x"})", strict);
    ADD_FAILURE() << "read succeeded";
  } catch (const json::Error& e) {
    EXPECT_STREQ(e.what(), "$.avatar: member is not declared by Profile");
  }
}

TEST(Model, CodecErrorsNameThePlace) {
  try {
    // The replacement is a proper JSON text, so it passes the parser and fails only in the
    // conversion to a GUID, whose error still carries the path.
    Serializer::Read<jt::User>(UserJson({}, {{"id", R"("short")"}}));
    ADD_FAILURE() << "read succeeded";
  } catch (const json::Error& e) {
    EXPECT_STREQ(e.what(), "$.id: expected a GUID text");
  }
}

}  // namespace

/*
 * Exercises the JSON and text forms of the backend models against sample documents, and the errors
 * raised when members are missing. The fixture installs process-wide JSON defaults before each
 * test, and the expected texts depend on them: camel-case names, and members that hold none left
 * out. A missing required member surfaces in different ways: RequiredMemberError or another
 * json::Error from the reader, and ArgumentNullError from a constructor. Most failure cases start
 * from a valid sample and change it through Replace, so they rely on the exact spelling of the
 * samples.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "backend/runtime/Errors.h"
#include "backend/services/config/GameConfig.h"
#include "backend/services/crosspromotion/CrossPromotion.h"
#include "backend/services/crosspromotion/CrossPromotionInfo.h"
#include "backend/services/crosspromotion/SseEmitter.h"
#include "backend/services/level/ProgressLog.h"
#include "backend/services/tournament/EventInfo.h"
#include "backend/services/tournament/Player.h"
#include "backend/services/tournament/Rank.h"
#include "backend/services/tournament/Tournament.h"
#include "backend/services/user/User.h"
#include "backend/services/user/Wallet.h"
#include "json/Defaults.h"
#include "json/Serializer.h"
#include "tests/backend/services/SampleJson.h"

namespace {

namespace UM = Tarvo::BUserApi::Model;
namespace CM = Tarvo::BConfigApi::Model;
namespace LM = Tarvo::BLevelApi::Model;
namespace XM = Tarvo::BCrossPromotionApi::Model;
namespace TM = Tarvo::BTournamentApi::Model;
using backend::runtime::Guid;
using json::Serializer;
using namespace backend::testing;

// The SDK's process-wide defaults for each test, and none afterwards.
class Models : public ::testing::Test {
 protected:
  void SetUp() override {
    json::Defaults::Install(
        {.naming = json::NamingPolicy::kCamelCase, .nulls = json::NullHandling::kIgnore});
  }
  // Runs after a failed test as well, so the defaults do not leak into whatever the process runs
  // next.
  void TearDown() override { json::Defaults::Clear(); }
};

// Compares text with text, so the models need no equality operator. In return a sample must be
// spelled exactly as the writer spells it, including member order, spacing and number format.
template <class T>
void ExpectRoundTrip(const std::string& text) {
  SCOPED_TRACE(text);
  const T model = Serializer::Read<T>(text);
  EXPECT_EQ(Serializer::Write(model), text);
}

// Covers the models of every namespace aliased above. A member that the reader drops or the writer
// renames shows up as a difference from the sample.
TEST_F(Models, EveryModelReadsAndWritesItsDocument) {
  ExpectRoundTrip<UM::Profile>(kProfileJson);
  ExpectRoundTrip<UM::User>(kUserJson);
  ExpectRoundTrip<UM::Wallet>(kWalletJson);
  ExpectRoundTrip<CM::GameConfig>(kGameConfigJson);
  ExpectRoundTrip<LM::ProgressLog>(kProgressLogJson);
  ExpectRoundTrip<XM::Game>(kGameJson);
  ExpectRoundTrip<XM::CrossPromotion>(kCrossPromotionJson);
  ExpectRoundTrip<XM::CrossPromotionInfo>(kCrossPromotionInfoJson);
  ExpectRoundTrip<XM::SseEmitter>(kSseEmitterJson);
  ExpectRoundTrip<TM::DateRange>(kDateRangeJson);
  ExpectRoundTrip<TM::Event>(kEventJson);
  ExpectRoundTrip<TM::EventInfo>(kEventInfoJson);
  ExpectRoundTrip<TM::Match>(kMatchJson);
  ExpectRoundTrip<TM::User>(kTournamentUserJson);
  ExpectRoundTrip<TM::Player>(kPlayerJson);
  ExpectRoundTrip<TM::Rank>(kRankJson);
  ExpectRoundTrip<TM::Tournament>(kTournamentJson);
}

TEST_F(Models, ReadsValuesMembersInAnyCaseAndSkipsUnknownOnes) {
  // Besides the odd casing of names, the members are out of order, the platform text is in lower
  // case, and unknown members appear at the top level and inside the profile. Writing the result
  // must still give the ordinary sample, with IOS in capitals.
  const auto user = Serializer::Read<UM::User>(
      R"({"REGION":"WORLD_WIDE","Platform":"ios","ID":")" + kGuidA +
      R"(","UserName":"dana","deviceid":"dev-1","VendorAdId":"ad-1","Game":"g-1","extra":[1],)"
      R"("profile":{"DISPLAYNAME":"Dana","avatarIconUrl":"http://i/a.png","x":1},)"
      R"("gameData":{"level":3,"nested":{"a":[1,2.5,null]},"on":true}})");
  EXPECT_EQ(Serializer::Write(user), kUserJson);
  EXPECT_EQ(user.Region, UM::User::RegionEnum::WORLDWIDE);
  EXPECT_EQ(user.Id.ToString(), kGuidA);
  EXPECT_EQ(user.Profile->DisplayName, "Dana");

  const auto rank = Serializer::Read<TM::Rank>(kRankJson);
  EXPECT_EQ(rank.VarRank, 3);
  // Larger than a 32-bit integer can hold, so narrowing the score's type would fail here.
  EXPECT_EQ(rank.Score, 9000000000);
  // The document's own offset, -05:30, is kept as -330 minutes instead of being converted to UTC.
  EXPECT_EQ(rank.CreatedAt.offset, std::chrono::minutes(-330));

  const auto tournament = Serializer::Read<TM::Tournament>(kTournamentJson);
  using Day = TM::Tournament::EventDaysEnum;
  // The list keeps its order and the repeated SUNDAY; it is not treated as a set.
  EXPECT_EQ(*tournament.EventDays, (std::vector<Day>{Day::SUNDAY, Day::MONDAY, Day::SUNDAY}));
  EXPECT_EQ(static_cast<int>(tournament.EventDays->front()), 7);
  EXPECT_EQ(tournament.Region, TM::Tournament::RegionEnum::WORLDWIDE);
  // The same day is 6 here and 7 in the tournament's list, because Event numbers its days from 0.
  // Casting a number from one enumeration to the other would shift the day by one.
  EXPECT_EQ(static_cast<int>(Serializer::Read<TM::Event>(kEventJson).DayOfWeek), 6);

  const auto info = Serializer::Read<XM::CrossPromotionInfo>(kCrossPromotionInfoJson);
  EXPECT_EQ(info.Language, XM::CrossPromotionInfo::LanguageEnum::ZHHANTTW);
  EXPECT_EQ(static_cast<int>(info.Language), 20);
  const auto promotion = Serializer::Read<XM::CrossPromotion>(kCrossPromotionJson);
  EXPECT_EQ(promotion.Type, XM::CrossPromotion::TypeEnum::_2);
  EXPECT_EQ(promotion.Status, XM::CrossPromotion::StatusEnum::REWARDED);

  const auto config = Serializer::Read<CM::GameConfig>(kGameConfigJson);
  // Free-form data stays generic JSON at any depth. A null inside it is an entry of its own that
  // can be looked up, unlike a model member that holds none.
  EXPECT_TRUE(config.Data->at("deep").at("x").is_object());
  EXPECT_TRUE(config.Data->at("none").is_null());
}

TEST_F(Models, OptionalMembersAreLeftOutAndRequiredOnesWritten) {
  // A user with no platform in the user and cross-promotion packages.
  const auto user = Serializer::Read<XM::User>(
      R"({"region":"AE","id":")" + kGuidA +
      R"(","username":"","deviceId":"","vendorAdId":"","game":"","profile":{"displayName":"","avatarIconUrl":""},"gameData":{}})");
  // An absent platform reads as no value, not as the member numbered 0, which would be IOS.
  EXPECT_EQ(user.Platform, std::nullopt);
  EXPECT_EQ(user.Region, UM::User::RegionEnum::AE);
  EXPECT_EQ(Serializer::Write(user).find("platform"), std::string::npos);

  LM::ProgressLog log(0, LM::ProgressLog::LevelTypeEnum::_1, std::nullopt, "n", "c", "ch");
  // Level 0 and the unset firstLevel are written, because zero and false are values; only the
  // empty platform disappears. The writer also puts levelType before level, the reverse of the
  // constructor's arguments.
  EXPECT_EQ(
      Serializer::Write(log),
      R"({"levelType":"TYPE_1","level":0,"network":"n","campaign":"c","channel":"ch","firstLevel":false})");
  log.Platform = LM::ProgressLog::PlatformEnum::IOS;
  EXPECT_NE(Serializer::Write(log).find(R"("platform":"IOS")"), std::string::npos);

  // The emitter has no required member: an empty document gives a timeout of 0, and an emitter
  // built without arguments writes an empty document.
  EXPECT_EQ(Serializer::Read<XM::SseEmitter>("{}").Timeout, 0);
  EXPECT_EQ(XM::SseEmitter().ToJson(), "{}");

  // A member that holds none is left out, and then the document does not read back.
  auto written = Serializer::Read<UM::User>(kUserJson);
  // Required members are tested on construction and on reading, not on assignment or writing.
  // Clearing one afterwards therefore goes unnoticed until the text is read again.
  written.Game.reset();
  const std::string text = Serializer::Write(written);
  EXPECT_EQ(text.find(R"("game")"), std::string::npos);
  EXPECT_THROW(Serializer::Read<UM::User>(text), json::RequiredMemberError);
}

// Replaces the first occurrence of `from` in `text`.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  // Reports a sample that no longer contains the expected fragment; otherwise a case would quietly
  // test the unchanged document. The expectation does not stop the function, so the check below is
  // still needed: replacing at npos would throw std::out_of_range.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Null and absence give the same message, which names the model that owns the member, even when
// that model is nested or sits in a list.
TEST_F(Models, AbsentOrNullRequiredMembersFailWithTheModelsMessage) {
  // The read is stored as a function so that it runs inside the try block of the loop below, not
  // while the table is being built.
  struct Case {
    std::function<void()> read;
    std::string message;
  };
  const std::string noUsername = Replace(kUserJson, R"("username":"dana",)", "");
  const std::vector<Case> cases = {
      {[&] { Serializer::Read<UM::User>(noUsername); }, "username is a required property for User"},
      {[&] {
         // Takes out id, deviceId and game together. The error names deviceId: it comes before
         // game, and the missing id, which alone gives a different kind of error, does not get in
         // first.
         Serializer::Read<UM::User>(Replace(
             Replace(Replace(kUserJson, R"("deviceId":"dev-1",)", ""), R"("game":"g-1",)", ""),
             R"("id":")" + kGuidA + R"(",)", ""));
       },
       "deviceId is a required property for User"},
      {[&] { Serializer::Read<UM::User>(Replace(kUserJson, R"("dana")", "null")); },
       "username is a required property for User"},
      {[&] { Serializer::Read<UM::Wallet>("{}"); }, "data is a required property for Wallet"},
      {[&] { Serializer::Read<CM::GameConfig>(R"({"tag":"t"})"); },
       "data is a required property for GameConfig"},
      {[&] { Serializer::Read<LM::ProgressLog>(Replace(kProgressLogJson, R"("net")", "null")); },
       "network is a required property for ProgressLog"},
      {[&] {
         Serializer::Read<XM::CrossPromotion>(
             Replace(kCrossPromotionJson, R"(,"user":)" + kUserJson, ""));
       },
       "user is a required property for CrossPromotion"},
      {[&] {
         // The member is missing from the nested user, so the message says User although a
         // CrossPromotion is being read.
         Serializer::Read<XM::CrossPromotion>(
             Replace(kCrossPromotionJson, R"("username":"dana",)", ""));
       },
       "username is a required property for User"},
      {[&] {
         // The first element is complete and the second lacks its icons, so the check has to run
         // for each element of a list.
         Serializer::Read<std::vector<XM::CrossPromotionInfo>>(
             "[" + kCrossPromotionInfoJson + "," +
             Replace(kCrossPromotionInfoJson,
                     R"(,"icons":{"128":"http://i/128.png","64":"http://i/64.png"})", "") +
             "]");
       },
       "icons is a required property for CrossPromotionInfo"},
      {[&] {
         Serializer::Read<TM::Player>(
             Replace(kPlayerJson, R"("user":)" + kTournamentUserJson, R"("user":null)"));
       },
       "user is a required property for Player"},
      {[&] {
         // Both user and match are null, and only the first of them in the model's order is
         // reported.
         Serializer::Read<TM::Player>(R"({"status":"LEFT","id":")" + kGuidB +
                                      R"(","score":1,"user":null,"match":null})");
       },
       "user is a required property for Player"},
      {[&] { Serializer::Read<TM::EventInfo>(R"({"active":true})"); },
       "eventData is a required property for EventInfo"},
      {[&] {
         Serializer::Read<TM::Tournament>(
             Replace(kTournamentJson, R"("eventDays":["SUNDAY","MONDAY","SUNDAY"],)", ""));
       },
       "eventDays is a required property for Tournament"},
      {[&] {
         // The null lies inside a profile nested in the rank, and again the innermost model is the
         // one named.
         Serializer::Read<TM::Rank>(
             Replace(kRankJson, R"("avatarIconUrl":"http://i/a.png")", R"("avatarIconUrl":null)"));
       },
       "avatarIconUrl is a required property for Profile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      c.read();
      ADD_FAILURE() << "read succeeded";
    } catch (const json::RequiredMemberError& e) {
      // The table leaves out the ending that all messages share. An exception of any other type is
      // not caught here, and GoogleTest reports it as a failure.
      EXPECT_EQ(e.what(), c.message + " and cannot be null");
    }
  }
}

// Identifiers, numbers, dates, flags and enumerations have no empty state to test for, so their
// absence, null or malformed text must fail with a json::Error other than RequiredMemberError.
TEST_F(Models, ValueTypedMembersFailWithTheReadersError) {
  // The cases run from absent and null members to malformed texts and unknown enumeration texts.
  // The last one uses _2, the C++ name of the member, which is no substitute for its wire text
  // TYPE_2.
  const std::vector<std::function<void()>> reads = {
      [] { Serializer::Read<UM::User>(Replace(kUserJson, R"("id":")" + kGuidA + R"(",)", "")); },
      [] { Serializer::Read<UM::User>(Replace(kUserJson, R"("region":"WORLD_WIDE",)", "")); },
      [] { Serializer::Read<UM::User>(Replace(kUserJson, "\"" + kGuidA + "\"", "null")); },
      [] { Serializer::Read<UM::User>(Replace(kUserJson, R"("WORLD_WIDE")", "null")); },
      // The tournament package's user has a required platform.
      [] {
        Serializer::Read<TM::User>(Replace(kTournamentUserJson, R"("platform":"ANDROID",)", ""));
      },
      [] { Serializer::Read<TM::Rank>(Replace(kRankJson, R"("rank":3,)", "")); },
      [] { Serializer::Read<TM::DateRange>(R"({"startDate":"2024-03-01T10:20:30Z"})"); },
      [] {
        Serializer::Read<TM::DateRange>(Replace(kDateRangeJson, "2024-03-01T10:20:30.5", "soon"));
      },
      [] { Serializer::Read<XM::Game>(Replace(kGameJson, kGuidB, "not-a-guid")); },
      [] {
        Serializer::Read<LM::ProgressLog>(
            Replace(kProgressLogJson, R"("firstLevel":false)", R"("firstLevel":null)"));
      },
      // Enumeration texts that name no member, at any depth and inside lists.
      [] { Serializer::Read<TM::Match>(Replace(kMatchJson, "STARTED", "PAUSED")); },
      [] {
        Serializer::Read<std::vector<TM::Player>>("[" + Replace(kPlayerJson, "STARTED", "PAUSED") +
                                                  "]");
      },
      [] {
        Serializer::Read<TM::Tournament>(Replace(kTournamentJson, R"("MONDAY")", R"("FUNDAY")"));
      },
      [] { Serializer::Read<XM::CrossPromotion>(Replace(kCrossPromotionJson, "TYPE_2", "_2")); },
  };
  for (std::size_t i = 0; i < reads.size(); ++i) {
    // The cases carry no label, so the index identifies a failing one, counted from 0: case 4 is
    // the tournament user without a platform.
    SCOPED_TRACE(i);
    try {
      reads[i]();
      ADD_FAILURE() << "read succeeded";
    } catch (const json::RequiredMemberError& e) {
      // Handlers are tried in order, so this one has to stand before the json::Error handler,
      // whose empty body means success.
      ADD_FAILURE() << "the model's error: " << e.what();
    } catch (const json::Error&) {
    }
  }
  // An empty list and a user without platform in the user package still read.
  EXPECT_TRUE(Serializer::Read<TM::Tournament>(
                  Replace(kTournamentJson, R"(["SUNDAY","MONDAY","SUNDAY"])", "[]"))
                  .EventDays->empty());
  // Absent and null are equivalent for an optional enumeration, while any text still has to name a
  // member.
  EXPECT_EQ(Serializer::Read<UM::User>(Replace(kUserJson, R"("platform":"IOS",)", "")).Platform,
            std::nullopt);
  EXPECT_EQ(Serializer::Read<UM::User>(Replace(kUserJson, R"("IOS")", "null")).Platform,
            std::nullopt);
}

// Constructors use the same wording as the reader but throw ArgumentNullError, which also carries
// the bare member name.
TEST_F(Models, ConstructorsTestTheirRequiredMembersInSchemaOrder) {
  using backend::runtime::ArgumentNullError;
  // Complete parts, built outside the table, so that a case which needs a nested model fails only
  // for the member it leaves out.
  const UM::Profile profile("Dana", "http://i/a.png");
  const XM::Game game(Guid(), "n", "d");
  const TM::DateRange range{backend::runtime::DateTimeOffset()};
  struct Case {
    std::function<void()> build;
    std::string member;
    std::string model;
  };
  // Most cases simply stop passing arguments, and the parameters left over default to none.
  // UM::User(Guid(), "u") lacks deviceId and the members after it, yet the error must name
  // deviceId, so changing the order of the tests inside a constructor breaks these cases.
  const std::vector<Case> cases = {
      {[] { (void)UM::Profile(std::nullopt, "a"); }, "displayName", "Profile"},
      {[] { (void)UM::Profile("d"); }, "avatarIconUrl", "Profile"},
      {[] { (void)UM::User(Guid()); }, "username", "User"},
      {[] { (void)UM::User(Guid(), "u"); }, "deviceId", "User"},
      {[&] {
         (void)UM::User(Guid(), "u", "d", "v", {}, {}, std::nullopt, profile, json::Object());
       },
       "game", "User"},
      {[] { (void)UM::Wallet(std::nullopt); }, "data", "Wallet"},
      {[] { (void)CM::GameConfig("t"); }, "data", "GameConfig"},
      {[] { (void)LM::ProgressLog(1, {}, {}, std::nullopt, "c", std::nullopt); }, "network",
       "ProgressLog"},
      {[] { (void)LM::ProgressLog(1, {}, {}, "n", "c"); }, "channel", "ProgressLog"},
      {[] { (void)XM::CrossPromotion(Guid()); }, "source", "CrossPromotion"},
      {[&] { (void)XM::CrossPromotion(Guid(), game, game); }, "user", "CrossPromotion"},
      {[&] { (void)XM::CrossPromotionInfo(Guid(), game, game, {}, {}, "d", "i", "t"); }, "icons",
       "CrossPromotionInfo"},
      {[] { (void)XM::Game(Guid(), "n"); }, "description", "Game"},
      {[] { (void)TM::Event(TM::Event::DayOfWeekEnum::MONDAY); }, "dateRange", "Event"},
      {[] { (void)TM::EventInfo(true); }, "eventData", "EventInfo"},
      {[] { (void)TM::Match(Guid()); }, "name", "Match"},
      {[] { (void)TM::Player(Guid(), 1); }, "user", "Player"},
      {[] { (void)TM::Rank(1); }, "user", "Rank"},
      {[] { (void)TM::Tournament(Guid(), "t"); }, "eventDays", "Tournament"},
      {[&] { (void)TM::User(Guid(), "u", {}, "d", {}, "v", profile); }, "gameData", "User"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model + "." + c.member);
    try {
      c.build();
      ADD_FAILURE() << "constructed";
    } catch (const ArgumentNullError& e) {
      // ParamName gives the JSON spelling, such as displayName, not the C++ field name
      // DisplayName.
      EXPECT_EQ(e.ParamName(), c.member);
      EXPECT_EQ(e.what(),
                c.member + " is a required property for " + c.model + " and cannot be null");
    }
  }
  // Value-typed and optional members are not tested; empty texts pass.
  const UM::User user(Guid(), "", "", "", {}, std::nullopt, "", profile, json::Object());
  // The region passed as {} is value 0 and is written as AE, and the default identifier appears as
  // all zeros. The platform, being none, is left out, while empty strings are written.
  EXPECT_EQ(
      Serializer::Write(user),
      R"({"region":"AE","id":"00000000-0000-0000-0000-000000000000","username":"","deviceId":"","vendorAdId":"","game":"","profile":)"
      R"({"displayName":"Dana","avatarIconUrl":"http://i/a.png"},"gameData":{}})");
  // A start date alone is enough for the constructor, although reading a document that holds only
  // startDate fails.
  EXPECT_NO_THROW(TM::DateRange(range.StartDate));
  EXPECT_NO_THROW(XM::SseEmitter(5));
  // No model with required members can be made empty but by the reader.
  auto noEmptyModel = []<class... M>() { return (!std::is_default_constructible_v<M> && ...); };
  // Checked at compile time: giving any listed model a default constructor stops the build.
  // SseEmitter is not listed because it can be built without arguments. The types go through
  // operator() because a lambda's template arguments cannot be written directly after its name.
  static_assert(
      noEmptyModel.template
      operator()<XM::Game, XM::CrossPromotionInfo, XM::CrossPromotion, UM::Wallet, UM::Profile,
                 UM::User, LM::ProgressLog, CM::GameConfig, TM::Rank, TM::Event, TM::Tournament,
                 TM::EventInfo, TM::DateRange, TM::Player, TM::Match, TM::User>());
}

// A profile whose texts are none, which only a caller's own changes can make.
UM::Profile WithoutTexts() {
  // The constructor refuses none for either text, so the profile is built with placeholders that
  // are then cleared.
  UM::Profile profile("d", "a");
  profile.DisplayName.reset();
  profile.AvatarIconUrl.reset();
  return profile;
}

// This form uses the C++ names of members and enumerators, so it shows WORLDWIDE where the JSON
// has WORLD_WIDE.
TEST_F(Models, TextFormListsMembersInSchemaOrder) {
  const auto user = Serializer::Read<UM::User>(kUserJson);
  // A nested model's text is inserted as it stands, without deeper indentation. It ends in its own
  // line break and the member adds another, hence the blank line after the profile. A map is shown
  // by its kind, not its contents.
  EXPECT_EQ(user.ToString(),
            "class User {\n"
            "  Id: " +
                kGuidA +
                "\n"
                "  Username: dana\n"
                "  DeviceId: dev-1\n"
                "  VendorAdId: ad-1\n"
                "  Region: WORLDWIDE\n"
                "  Platform: IOS\n"
                "  Game: g-1\n"
                "  Profile: class Profile {\n"
                "  DisplayName: Dana\n"
                "  AvatarIconUrl: http://i/a.png\n"
                "}\n"
                "\n"
                "  GameData: Map\n"
                "}\n");
  LM::ProgressLog log(0, LM::ProgressLog::LevelTypeEnum::_1, std::nullopt, "n", "", "ch");
  // An empty platform and an empty campaign look alike here, with nothing after the colon, and the
  // flag is written as False with a capital.
  EXPECT_EQ(log.ToString(),
            "class ProgressLog {\n  Level: 0\n  LevelType: _1\n  Platform: \n  Network: n\n"
            "  Campaign: \n  Channel: ch\n  FirstLevel: False\n}\n");
  const auto rank = Serializer::Read<TM::Rank>(kRankJson);
  const std::string rankText = rank.ToString();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // remaining lines are left open and printed if it fails.
  EXPECT_EQ(rankText.rfind("class Rank {\n  VarRank: 3\n  Score: 9000000000\n"
                           "  CreatedAt: 2024-03-01 10:20:30 -05:30\n",
                           0),
            0u)
      << rankText;
  // A list appears only as the word List, so its three days cannot be told from this text.
  EXPECT_NE(
      Serializer::Read<TM::Tournament>(kTournamentJson)
          .ToString()
          .find(
              "  EventDays: List\n  EventDuration: 60\n  MatchDuration: 15\n  Region: WORLDWIDE\n"),
      std::string::npos);
  EXPECT_NE(Serializer::Read<TM::EventInfo>(kEventInfoJson).ToString().find("  Active: False\n"),
            std::string::npos);
  EXPECT_NE(Serializer::Read<XM::CrossPromotionInfo>(kCrossPromotionInfoJson)
                .ToString()
                .find("  Language: ZHHANTTW\n"),
            std::string::npos);
  EXPECT_EQ(XM::SseEmitter(30000).ToString(), "class SseEmitter {\n  Timeout: 30000\n}\n");
  // None gives nothing and never fails.
  EXPECT_EQ(WithoutTexts().ToString(), "class Profile {\n  DisplayName: \n  AvatarIconUrl: \n}\n");
}

TEST_F(Models, JsonFormIsIndentedUnderTheDefaultsAndValidationFindsNothing) {
  // ToJson spreads the document over lines with two spaces of indentation, unlike
  // Serializer::Write, whose output has no spacing.
  EXPECT_EQ(UM::Profile("Dana", "a").ToJson(),
            "{\n  \"displayName\": \"Dana\",\n  \"avatarIconUrl\": \"a\"\n}");
  // With both members left out nothing remains to indent, so the braces stay together.
  EXPECT_EQ(WithoutTexts().ToJson(), "{}");
  const auto tournament = Serializer::Read<TM::Tournament>(kTournamentJson);
  // The indented form reads back as well, and writing it once more gives the same text.
  EXPECT_EQ(Serializer::Read<TM::Tournament>(tournament.ToJson()).ToJson(), tournament.ToJson());
  EXPECT_TRUE(tournament.Validate({}).empty());
  // Validation reports nothing even for a profile without its required texts, so it cannot stand
  // in for the checks made by constructors and the reader.
  EXPECT_TRUE(WithoutTexts().Validate({&tournament}).empty());
}

}  // namespace

/*
 * Pins down the exact text that the client helpers and value types produce and accept, by
 * comparing results with literal strings. Parameters are turned into text first, then grouped into
 * query entries, and the later cases cover header choice, encoding, and parsing of ids and dates.
 * The tests share no state, so each can run alone or in a different order.
 */
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <sstream>

#include "backend/runtime/packages/UserPackage.h"
#include "tests/backend/runtime/TestModels.h"

namespace {

using namespace Tarvo::BUserApi::Client;
using backend::runtime::DateTimeOffset;
using backend::runtime::Guid;
using backend::testing::Plain;
using backend::testing::Region;
using namespace std::chrono;

TEST(ClientUtils, ParameterToString) {
  EXPECT_EQ(ClientUtils::ParameterToString(nullptr), "");
  EXPECT_EQ(ClientUtils::ParameterToString(std::optional<int>()), "");
  EXPECT_EQ(ClientUtils::ParameterToString(true), "true");
  EXPECT_EQ(ClientUtils::ParameterToString(false), "false");
  EXPECT_EQ(ClientUtils::ParameterToString(std::string("a,b")), "a,b");
  // A null element keeps its place as empty text, so "a", null, "3" still has two commas and later
  // positions do not shift.
  EXPECT_EQ(ClientUtils::ParameterToString(
                std::vector<std::optional<std::string>>{"a", std::nullopt, "3"}),
            "a,,3");
  EXPECT_EQ(ClientUtils::ParameterToString(std::vector<int>{}), "");
  // The inner list {1, 2} becomes "1,2" and is then joined to "3" with the same comma, so the
  // grouping is lost.
  EXPECT_EQ(ClientUtils::ParameterToString(std::vector<std::vector<int>>{{1, 2}, {3}}), "1,2,3");
  EXPECT_EQ(ClientUtils::ParameterToString(int64_t{-5}), "-5");
  EXPECT_EQ(ClientUtils::ParameterToString(1.5), "1.5");
  // The expected text differs from the enumerator's name, so it has to come from a mapping; a
  // value without a name, such as 7 below, falls back to its number.
  EXPECT_EQ(ClientUtils::ParameterToString(Region::WORLDWIDE), "WORLD_WIDE");
  EXPECT_EQ(ClientUtils::ParameterToString(Region::TR), "TR");
  EXPECT_EQ(ClientUtils::ParameterToString(Plain::Second), "Second");
  EXPECT_EQ(ClientUtils::ParameterToString(static_cast<Plain>(7)), "7");
  EXPECT_EQ(ClientUtils::ParameterToString(Guid()), "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(ClientUtils::ParameterToString(std::map<std::string, int>{{"k", 1}}), "[k, 1]");
}

TEST(ClientUtils, DatesFollowTheConfiguredPattern) {
  auto utc = sys_days(year(2024) / 3 / 1) + hours(10) + minutes(20) + seconds(30) + milliseconds(5);
  // The default pattern prints seven fraction digits, so 5 ms becomes .0050000.
  EXPECT_EQ(ClientUtils::ParameterToString(utc), "2024-03-01T10:20:30.0050000Z");
  // The first member is the UTC instant and the offset is added only when printing: 10:20:30 plus
  // two hours gives 12:20:30.
  DateTimeOffset withOffset{utc, hours(2)};
  EXPECT_EQ(ClientUtils::ParameterToString(withOffset), "2024-03-01T12:20:30.0050000+02:00");
  auto config = std::make_shared<Configuration>();
  // Quoted text is copied without its quotes, and the backslash makes K a plain letter instead of
  // a pattern symbol; fff cuts the fraction to three digits.
  config->SetDateTimeFormat("yyyy/MM/dd HH:mm:ss.fff zzz 'lit' \\K");
  EXPECT_EQ(ClientUtils::ParameterToString(withOffset, config),
            "2024/03/01 12:20:30.005 +02:00 lit K");
  // The configuration also reaches the elements of a list, and a plain UTC time prints +00:00 for
  // zzz.
  EXPECT_EQ(ClientUtils::ParameterToString(std::vector{utc}, config),
            "2024/03/01 10:20:30.005 +00:00 lit K");
}

TEST(ClientUtils, ParameterToMultiMap) {
  // The map holds its lists through pointers, so they are copied out to compare contents and not
  // addresses.
  auto entries = [](const backend::runtime::TextMultimap& m) {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    for (const auto& [k, list] : m) out.emplace_back(k, *list);
    return out;
  };
  using E = std::vector<std::pair<std::string, std::vector<std::string>>>;
  EXPECT_EQ(entries(ClientUtils::ParameterToMultiMap("", "ids", std::vector<int>{1, 2})),
            (E{{"ids", {"1,2"}}}));
  EXPECT_EQ(entries(ClientUtils::ParameterToMultiMap("multi", "ids", std::vector<int>{1, 2})),
            (E{{"ids", {"1", "2"}}}));
  // Upper-case MULTI with a std::list gives a single joined value, unlike the lower-case call with
  // a vector above.
  EXPECT_EQ(entries(ClientUtils::ParameterToMultiMap("MULTI", "ids", std::list<int>{1, 2})),
            (E{{"ids", {"1,2"}}}));
  std::map<std::string, std::optional<int>> dict{{"a", 1}, {"b", std::nullopt}};
  // deepObject puts each map key in brackets after the parameter name, and a null value still
  // yields its key with empty text.
  EXPECT_EQ(entries(ClientUtils::ParameterToMultiMap("deepObject", "filter", dict)),
            (E{{"filter[a]", {"1"}}, {"filter[b]", {""}}}));
  // Without deepObject the map's own keys become the entry names and "filter" does not appear.
  EXPECT_EQ(
      entries(ClientUtils::ParameterToMultiMap("", "filter", std::map<std::string, int>{{"a", 1}})),
      (E{{"a", {"1"}}}));
  EXPECT_EQ(entries(ClientUtils::ParameterToMultiMap("", "x", nullptr)), (E{{"x", {""}}}));
  EXPECT_EQ(entries(ClientUtils::ParameterToMultiMap("", "game", Guid())),
            (E{{"game", {"00000000-0000-0000-0000-000000000000"}}}));
}

TEST(ClientUtils, HeaderChoicesAndHelpers) {
  using V = std::vector<std::string>;
  EXPECT_EQ(ClientUtils::SelectHeaderContentType({}), std::nullopt);
  // A JSON type wins over an earlier non-JSON one, and a +json suffix counts as JSON; with no JSON
  // type the first entry is taken.
  EXPECT_EQ(ClientUtils::SelectHeaderContentType(V{"text/plain", "application/vnd.api+json"}),
            "application/vnd.api+json");
  EXPECT_EQ(ClientUtils::SelectHeaderContentType(V{"text/plain", "text/csv"}), "text/plain");
  EXPECT_EQ(ClientUtils::SelectHeaderAccept({}), std::nullopt);
  EXPECT_EQ(ClientUtils::SelectHeaderAccept(V{"application/json", "text/event-stream"}),
            "application/json");
  // The match ignores case and returns the lower-case spelling, not the one from the list.
  EXPECT_EQ(ClientUtils::SelectHeaderAccept(V{"Application/JSON"}), "application/json");
  // With no JSON type, all entries are offered, joined by a comma.
  EXPECT_EQ(ClientUtils::SelectHeaderAccept(V{"text/plain", "text/csv"}), "text/plain,text/csv");
  EXPECT_EQ(ClientUtils::SelectHeaderAccept(V{"application/json; charset=utf-8"}),
            "application/json; charset=utf-8");
  EXPECT_FALSE(ClientUtils::IsJsonMime(std::nullopt));
  EXPECT_FALSE(ClientUtils::IsJsonMime("  "));
  EXPECT_TRUE(ClientUtils::IsJsonMime("application/json-patch+json"));
  EXPECT_EQ(ClientUtils::SanitizeFilename("docs\\img/logo.png"), "logo.png");
  EXPECT_EQ(ClientUtils::Serialize(std::shared_ptr<backend::testing::Pet>()), std::nullopt);
  EXPECT_EQ(ClientUtils::Serialize(std::vector<int>{1}), "[1]");
  EXPECT_EQ(ClientUtils::Base64Encode(""), "");
  EXPECT_EQ(ClientUtils::Base64Encode("f"), "Zg==");
  EXPECT_EQ(ClientUtils::Base64Encode("fo"), "Zm8=");
  EXPECT_EQ(ClientUtils::Base64Encode("foobar"), "Zm9vYmFy");
  std::istringstream in("abcdef");
  // Reading one character first shows that the bytes are taken from the current position, without
  // rewinding.
  in.get();
  EXPECT_EQ(ClientUtils::ReadAsBytes(in), (std::vector<uint8_t>{'b', 'c', 'd', 'e', 'f'}));
}

TEST(ValueTypes, GuidAndDateTimeOffset) {
  Guid g = Guid::Parse("0123ABCD-4567-89ab-cdef-0123456789AB");
  EXPECT_EQ(g.ToString(), "0123abcd-4567-89ab-cdef-0123456789ab");
  EXPECT_TRUE(Guid().IsEmpty());
  EXPECT_NE(Guid::NewGuid(), Guid::NewGuid());
  // The last group has 11 digits where 12 are required.
  EXPECT_THROW(Guid::Parse("0123abcd-4567-89ab-cdef-0123456789a"), backend::runtime::FormatError);
  EXPECT_EQ(json::Serializer::Read<Guid>("\"0123abcd-4567-89ab-cdef-0123456789ab\""), g);
  EXPECT_THROW(json::Serializer::Read<Guid>("\"nope\""), json::Error);

  DateTimeOffset d = DateTimeOffset::Parse("2024-03-01T10:20:30.5-01:30");
  // The sign covers the minutes too: -01:30 is -90, so 10:20:30.5 local is 11:50:30.5 UTC.
  EXPECT_EQ(d.offset, minutes(-90));
  EXPECT_EQ(d.ToString(), "2024-03-01T10:20:30.5000000-01:30");
  EXPECT_EQ(DateTimeOffset::Parse("2024-03-01T11:50:30.5Z").utc, d.utc);
  EXPECT_EQ(DateTimeOffset::Parse("2024-03-01").ToString(), "2024-03-01T00:00:00.0000000+00:00");
  // These fail on month 13, hour 25, a text with no date, and an offset with one digit.
  for (const char* bad : {"2024-13-01", "2024-03-01T25:00", "x", "2024-03-01T10:20:30+0"})
    EXPECT_THROW(DateTimeOffset::Parse(bad), backend::runtime::FormatError) << bad;
  EXPECT_EQ(json::Serializer::Write(d), "\"2024-03-01T10:20:30.5000000-01:30\"");
  EXPECT_EQ(json::Serializer::Read<DateTimeOffset>("\"2024-03-01T10:20:30.5-01:30\""), d);
  // The whole range the wire texts can hold, the default date of a model included.
  EXPECT_EQ(DateTimeOffset().ToString(), "0001-01-01T00:00:00.0000000+00:00");
  EXPECT_EQ(DateTimeOffset::Parse("0001-01-01T00:00:00Z"), DateTimeOffset());
  // The eighth fraction digit is cut, not rounded; rounding up would carry past the end of year
  // 9999.
  EXPECT_EQ(DateTimeOffset::Parse("9999-12-31T23:59:59.99999999Z").ToString(),
            "9999-12-31T23:59:59.9999999+00:00");

  OpenAPIDateConverter dates;
  EXPECT_EQ(dates.DateTimeFormat(), "yyyy-MM-dd");
  EXPECT_EQ(dates.ToJson(d), json::Value("2024-03-01"));
  EXPECT_EQ(dates.FromJson(json::Value("2024-03-01")),
            DateTimeOffset::Parse("2024-03-01T00:00:00Z"));
  // The text must fit the date pattern completely, so a trailing time is refused.
  EXPECT_THROW(dates.FromJson(json::Value("2024-03-01T10:00")), json::Error);
}

}  // namespace

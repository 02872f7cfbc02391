#include <gtest/gtest.h>

#include <cmath>

#include "tests/json/TestRecords.h"

namespace {

using json::Serializer;

TEST(Errors, MalformedTextRaisesParseError) {
  for (const char* text : {"", " ", "{", R"({"a":})", "[1,]", R"({"a" 1})", "nul", "[1] x",
                           "\"\xFF\"", "{'a':1}", "01", "[1,2"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Serializer::Read<json::Value>(text), json::ParseError);
    EXPECT_THROW(Serializer::Read<jt::Container>(text), json::ParseError);
  }
  EXPECT_THROW(Serializer::Read<json::Value>(std::string(65, '[') + std::string(65, ']')),
               json::ParseError);
  EXPECT_NO_THROW(Serializer::Read<json::Value>(std::string(60, '[') + std::string(60, ']')));
}

TEST(Errors, ValuesThatDoNotFitNameThePlace) {
  struct Case {
    const char* text;
    const char* message;
  };
  for (const Case& c : {
           Case{R"({"Houses":[{"houseIndex":"3"}]})",
                "$.Houses[0].houseIndex: expected an integer, found a text"},
           Case{R"({"Houses":{}})", "$.Houses: expected an array, found an object"},
           Case{R"({"Houses":[{"attributes":{"mana":1}}]})",
                "$.Houses[0].attributes.mana: 'mana' is not a member of the enumeration"},
           Case{R"({"Houses":[{"houseIndex":1.5}]})",
                "$.Houses[0].houseIndex: expected an integer, found a fraction"},
           Case{R"({"Houses":[{"houseIndex":3000000000}]})",
                "$.Houses[0].houseIndex: integer out of range"},
           Case{R"({"Houses":[{"houseIndex":null}]})",
                "$.Houses[0].houseIndex: null is not a value of this member"},
           Case{R"({"Houses":[{"arrIsTaskCompletedNew":[true,null]}]})",
                "$.Houses[0].arrIsTaskCompletedNew[1]: null is not a value of this element"},
           Case{R"({"Version":1})", "$.Version: expected a text, found a number"},
           Case{R"([])", "$: expected an object, found an array"},
       }) {
    SCOPED_TRACE(c.text);
    try {
      Serializer::Read<jt::Container>(c.text);
      ADD_FAILURE() << "read succeeded";
    } catch (const json::Error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_THROW(Serializer::Read<jt::Comparer>("true"), json::Error);
  EXPECT_THROW(Serializer::Read<bool>("1"), json::Error);
  EXPECT_THROW(Serializer::Read<float>("1e39"), json::Error);
  EXPECT_THROW(Serializer::Read<double>("1e400"), json::Error);
  EXPECT_THROW(Serializer::Read<std::uint8_t>("-1"), json::Error);
  EXPECT_THROW((Serializer::Read<std::map<int, int>>(R"({"1x":1})")), json::Error);
}

TEST(Errors, NaNAndInfinitiesAreRefused) {
  for (double bad : {std::nan(""), double(INFINITY), -double(INFINITY)}) {
    jt::Choice choice;
    choice.weight = bad;
    try {
      Serializer::Write(choice);
      ADD_FAILURE() << "written";
    } catch (const json::Error& e) {
      EXPECT_STREQ(e.what(), "$.weight: NaN and infinities have no JSON form");
    }
    EXPECT_THROW(Serializer::Write(std::vector<json::Value>{json::Value(bad)}), json::Error);
  }
}

}  // namespace

/*
 * Checks what the serializer refuses and how it reports it. Text that is not JSON, or holds a
 * number too large for a double, raises ParseError; sound JSON that does not fit the target type
 * raises an Error whose message starts with the path to the place; NaN and infinities fail when
 * written. A test with randomly damaged documents then checks that no other kind of exception gets
 * out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/json/TestRecords.h"

namespace {

using json::Serializer;

TEST(Errors, MalformedTextRaisesParseError) {
  for (const char* text : {"", " ", "{", R"({"a":})", "[1,]", R"({"a" 1})", "nul", "[1] x",
                           "\"\xFF\"", "{'a':1}", "01", "[1,2"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Serializer::Read<json::Value>(text), json::ParseError);
    // Syntax is judged before the target type: "01" would not fit a Container anyway, but it still
    // has to fail as a ParseError.
    EXPECT_THROW(Serializer::Read<jt::Container>(text), json::ParseError);
  }
  // Nesting is limited. 65 open arrays are refused and 60 pass; the exact limit between them is
  // not fixed by this test.
  EXPECT_THROW(Serializer::Read<json::Value>(std::string(65, '[') + std::string(65, ']')),
               json::ParseError);
  EXPECT_NO_THROW(Serializer::Read<json::Value>(std::string(60, '[') + std::string(60, ']')));
}

// A number past the range of a double would be kept as an infinity in a token and could then
// never be written again (a user's game data saved to its file): the text is refused.
TEST(Errors, NumbersBeyondADoubleAreRefusedAsTheyAreRead) {
  // The texts leave the range in three ways: by a plain exponent, by a long exponent inside nested
  // objects, and by 401 digits before the point.
  for (const std::string& text :
       {std::string("[1e400]"), std::string(R"({"gameData":{"x":-99000000006E0501744}})"),
        "1" + std::string(400, '0') + ".5"}) {
    SCOPED_TRACE(text);
    try {
      Serializer::Read<json::Value>(text);
      ADD_FAILURE() << "read succeeded";
    } catch (const json::ParseError& e) {
      // rfind from position 0 can match only at the start, so this compares the prefix and leaves
      // out the offset, which differs from text to text.
      EXPECT_EQ(std::string(e.what()).rfind("number out of range at offset ", 0), 0u) << e.what();
    }
    EXPECT_THROW(Serializer::Parse(text), json::ParseError);
  }
  // A number too small for a double is zero, and writes.
  const json::Value tiny = Serializer::Read<json::Value>("[1e-400, 1.7976931348623157e308]");
  // Both elements stay doubles, so the zero is written as 0.0 and not as 0. The other one is the
  // largest finite double and must not be refused.
  EXPECT_EQ(Serializer::Write(tiny), "[0.0,1.7976931348623157e+308]");
}

TEST(Errors, ValuesThatDoNotFitNameThePlace) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The path starts at `$`, with members after a dot and positions from 0 in brackets: in
  // [true,null] the null is at [1]. 3000000000 is a whole number, so it fails on its range and not
  // as a fraction.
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
  // Single values have to fit as well. 1e39 is fine as a double but above the largest float, about
  // 3.4e38; -1 is below an unsigned byte; the key "1x" is a number only in part.
  EXPECT_THROW(Serializer::Read<jt::Comparer>("true"), json::Error);
  EXPECT_THROW(Serializer::Read<bool>("1"), json::Error);
  EXPECT_THROW(Serializer::Read<float>("1e39"), json::Error);
  EXPECT_THROW(Serializer::Read<double>("1e400"), json::Error);
  EXPECT_THROW(Serializer::Read<std::uint8_t>("-1"), json::Error);
  EXPECT_THROW((Serializer::Read<std::map<int, int>>(R"({"1x":1})")), json::Error);
}

// Damaged documents either read or raise json::Error; nothing else escapes.
TEST(Errors, DamagedDocumentsNeverEscapeAsAnythingElse) {
  const std::string good =
      R"({"Version":"1","Houses":[{"houseIndex":2,"arrIsTaskCompletedNew":[true,false,true],)"
      R"("attributes":{"hp":5,"karma":-1},"items":["a","\u00e9"],"lastShownChoiceData":)"
      R"([{"isChoice":true,"choiceNo":3},null]}],"log":[1,2.0,3]})";
  // The fixed seed gives the same 3000 documents on each run, so a failure can be repeated.
  std::mt19937 random(7);
  const std::string alphabet = "{}[]\",:0123456789.eE-+ntrufalsx\\";
  for (int round = 0; round < 3000; ++round) {
    std::string text = good;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < edits; ++k) {
      const std::size_t at = random() % text.size();
      const char c = alphabet[random() % alphabet.size()];
      switch (random() % 3) {
        case 0:
          text[at] = c;
          break;
        case 1:
          // Cuts up to eight characters from `at` on. The tail starts at the last character at the
          // latest, so the text never becomes empty and the next `% text.size()` never divides by
          // zero. With 10 characters, `at` 5 and a draw of 7, the start 13 is capped to 9.
          text = text.substr(0, at) + text.substr(std::min(text.size() - 1, at + 1 + random() % 8));
          break;
        default:
          text = text.substr(0, at) + c + text.substr(at);
      }
    }
    try {
      jt::Container read = Serializer::Read<jt::Container>(text);
      jt::Container target;
      Serializer::Populate(text, target);
      // For text that reads, filling a new Container has to give the same result as Read.
      EXPECT_EQ(Serializer::Write(read), Serializer::Write(target));
    } catch (const json::Error&) {
    }
  }
}

TEST(Errors, NaNAndInfinitiesAreRefused) {
  // INFINITY is a float, so the casts give the list the single element type it needs.
  for (double bad : {std::nan(""), double(INFINITY), -double(INFINITY)}) {
    jt::Choice choice;
    choice.weight = bad;
    try {
      Serializer::Write(choice);
      ADD_FAILURE() << "written";
    } catch (const json::Error& e) {
      EXPECT_STREQ(e.what(), "$.weight: NaN and infinities have no JSON form");
    }
    // A number held in a json::Value is refused in the same way as a declared double.
    EXPECT_THROW(Serializer::Write(std::vector<json::Value>{json::Value(bad)}), json::Error);
  }
}

}  // namespace

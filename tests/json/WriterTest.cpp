/*
 * Compares the serializer's output with exact texts where the layout matters, and reads it back
 * where only the value has to survive. The cases cover indentation, string escaping with broken
 * UTF-8, and doubles at the ends of their range.
 */
#include <gtest/gtest.h>

#include "tests/json/TestRecords.h"

namespace {

using json::Serializer;

TEST(Writer, IndentedLayout) {
  jt::House house;
  house.houseIndex = 1;
  house.attributes = {{jt::Attribute::hp, 2}};
  const json::Settings indented{.formatting = json::Formatting::kIndented};
  EXPECT_EQ(Serializer::Write(house, indented),
            "{\n"
            "  \"houseIndex\": 1,\n"
            "  \"arrIsTaskCompletedNew\": [\n"
            "    false,\n"
            "    false,\n"
            "    false\n"
            "  ],\n"
            "  \"attributes\": {\n"
            "    \"hp\": 2\n"
            "  },\n"
            "  \"items\": [],\n"
            "  \"lastShownChoiceData\": null\n"
            "}");
  EXPECT_EQ(Serializer::Write(json::Object{}, indented), "{}");
  EXPECT_EQ(Serializer::Write(7, indented), "7");
}

TEST(Writer, TextsAlwaysReadBack) {
  // Control characters escaped, DEL and non-ASCII kept, bytes that are not UTF-8 replaced.
  EXPECT_EQ(Serializer::Write(std::string("\b\f\x1f\x7f")), R"("\b\f\u001f)"
                                                            "\x7f\"");
  // In turn: a byte UTF-8 never uses, an overlong form, a surrogate, a code point above U+10FFFF,
  // and a sequence cut short.
  for (const char* bad : {"\xFF", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"}) {
    const std::string text = Serializer::Write(std::string("a") + bad + "b");
    EXPECT_NO_THROW(Serializer::Read<std::string>(text)) << text;
    // These three bytes are U+FFFD, the replacement character.
    EXPECT_NE(text.find("\xEF\xBF\xBD"), std::string::npos);
  }
  // The last valid neighbours of the bad cases, U+10FFFF and U+D7FF, must stay unchanged.
  const std::string ok = "\xF4\x8F\xBF\xBF \xED\x9F\xBF";
  EXPECT_EQ(Serializer::Read<std::string>(Serializer::Write(ok)), ok);
}

TEST(Writer, DoublesShortestAndRoundTrip) {
  for (double d : {0.1, 1.0 / 3.0, 123456789.125, 5e-324, 1.7976931348623157e308, -0.0}) {
    const std::string text = Serializer::Write(d);
    EXPECT_EQ(Serializer::Read<double>(text), d) << text;
  }
  // The loop cannot notice a lost sign, since -0.0 == 0.0; the text can.
  EXPECT_EQ(Serializer::Write(-0.0), "-0.0");
  EXPECT_EQ(Serializer::Write(100.0), "100.0");
}

}  // namespace

/*
 * Checks the JSON form of each kind of value and that it reads back equal, then what the reader
 * takes beyond that form. RoundTrip covers both directions for one value and one exact text. The
 * Reading tests mostly start from text that Write would not give, such as names in another case,
 * enumerations as texts, or records with members missing. No settings are passed or installed
 * here, so nulls are written and names keep their declared or explicit form.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tests/json/TestRecords.h"

namespace {

using json::Serializer;

// The names differ only in case, which shows how a member is chosen when more than one could
// match.
struct Twins {
  int value = 0;
  int Value = 0;
};
BOOST_DESCRIBE_STRUCT(Twins, (), (value, Value))

template <class T>
void RoundTrip(const T& value, std::string_view text) {
  // Puts the text into failure messages, which would otherwise point at this helper and not tell
  // which value failed.
  SCOPED_TRACE(text);
  EXPECT_EQ(Serializer::Write(value), text);
  // T comes from the value, so the text is read into the very type it was written from, such as
  // float for 0.1f.
  EXPECT_EQ(Serializer::Read<T>(text), value);
}

TEST(RoundTrip, PlainValues) {
  RoundTrip(std::string("abc"), R"("abc")");
  RoundTrip(std::string("quote \" slash \\ tab \t nl \n"), R"("quote \" slash \\ tab \t nl \n")");
  // Only the control character is escaped; the UTF-8 sequences of two, three and four bytes are
  // written as they are.
  RoundTrip(std::string("\x01 \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"),
            "\"\\u0001 \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"");
  RoundTrip(std::string(), R"("")");
  RoundTrip(0, "0");
  RoundTrip(std::numeric_limits<int>::min(), "-2147483648");
  // This value and the next have more digits than a double can hold, so they would not come back
  // equal if they passed through one.
  RoundTrip(std::numeric_limits<std::int64_t>::max(), "9223372036854775807");
  RoundTrip(std::numeric_limits<std::uint64_t>::max(), "18446744073709551615");
  RoundTrip(true, "true");
  RoundTrip(0.1, "0.1");
  // The .0 keeps a double apart from the integer 1.
  RoundTrip(1.0, "1.0");
  RoundTrip(-2.5e-300, "-2.5e-300");
  RoundTrip(1e21, "1e+21");
  // Written with the digits a float needs. Widened to a double first, it would come out as
  // 0.10000000149011612.
  RoundTrip(0.1f, "0.1");
  RoundTrip(std::optional<int>(), "null");
  RoundTrip(std::optional<int>(7), "7");
}

TEST(RoundTrip, Collections) {
  RoundTrip(std::vector<int>{3, 1, 2}, "[3,1,2]");
  RoundTrip(json::Array<bool>{true, false}, "[true,false]");
  RoundTrip(json::Array<json::Array<int>>{{1, 0}, {}, {0, 0, 1}}, "[[1,0],[],[0,0,1]]");
  RoundTrip(std::vector<std::optional<std::string>>{"a", std::nullopt}, R"(["a",null])");
  RoundTrip(std::map<std::string, int>{{"B", 1}, {"a", 2}}, R"({"B":1,"a":2})");
  // JSON keys are texts, so the int keys get quotes and are turned back into numbers when read.
  RoundTrip(std::map<int, std::string>{{-1, "x"}, {3, "y"}}, R"({"-1":"x","3":"y"})");
  RoundTrip(std::map<std::string, json::Value>{{"n", 1.5}, {"o", json::Object{{"k", "v"}}}},
            R"({"n":1.5,"o":{"k":"v"}})");
}

TEST(RoundTrip, EnumerationsAsNumbersAndMapsKeyedByNames) {
  RoundTrip(jt::Attribute::karma, "100");
  RoundTrip(std::map<jt::Attribute, int>{{jt::Attribute::hp, 50}, {jt::Attribute::karma, -3}},
            R"({"hp":50,"karma":-3})");
  // A value that names no member still travels as its number.
  RoundTrip(static_cast<jt::Attribute>(7), "7");
  RoundTrip(std::map<jt::Attribute, int>{{static_cast<jt::Attribute>(7), 1}}, R"({"7":1})");
}

TEST(RoundTrip, NestedRecords) {
  jt::House house;
  house.houseIndex = 3;
  house.arrIsTaskCompletedNew = {true, false, true};
  house.attributes = {{jt::Attribute::age, 18}, {jt::Attribute::hp, 100}};
  house.items = {"sword", "map"};
  // Null can occur at two levels: for a single slot, as here, and for the whole array, as in the
  // second house below.
  house.lastShownChoiceData =
      json::Array<std::optional<jt::Slot>>{jt::Slot{true, 7}, std::nullopt, jt::Slot{false, 2}};
  jt::Container container;
  container.Version = "1.2";
  // The second house keeps its initial values, which the text shows as -1 and three times false. A
  // house read from {} has 0 and an empty array instead.
  container.houses = {house, jt::House{}};
  container.log = {1};
  RoundTrip(
      container,
      R"({"Version":"1.2","Houses":[{"houseIndex":3,"arrIsTaskCompletedNew":[true,false,true],)"
      R"("attributes":{"age":18,"hp":100},"items":["sword","map"],"lastShownChoiceData":)"
      R"([{"isChoice":true,"choiceNo":7},null,{"isChoice":false,"choiceNo":2}]},)"
      R"({"houseIndex":-1,"arrIsTaskCompletedNew":[false,false,false],"attributes":{},)"
      R"("items":[],"lastShownChoiceData":null}],"log":[1]})");

  jt::Choice choice;
  choice.choice_no = 12;
  choice.choice_text = "Go";
  choice.age_range = {10, 20};
  // value takes any JSON value, so a number and a text can stand in one list. Both enumerations
  // are written as numbers, such as 3 for LESS_THAN.
  choice.conditions = {{jt::Attribute::hp, json::Value(5), jt::Comparer::LESS_THAN},
                       {jt::Attribute::b, json::Value("sword"), jt::Comparer::EQUAL_TO}};
  choice.weight = 0.25;
  choice.stamp = -1;
  RoundTrip(
      choice,
      R"({"choice_no":12,"choice_text":"Go","age_range":[10,20],"conditions":)"
      R"([{"type":1,"value":5,"comparer":3},{"type":2,"value":"sword","comparer":0}],)"
      R"("can_occur_again":true,"priority":1,"weight":0.25,"stamp":-1,"isStoryChoice":false})");
}

// What the content files and older save files hold must read whatever their form.
TEST(Reading, EnumerationsByNameCaseOrNumber) {
  struct Case {
    const char* text;
    jt::Comparer expected;
  };
  // A text is taken as a name in any case or as a number in quotes, so "3" gives LESS_THAN just as
  // a bare 3 would.
  for (const Case& c :
       {Case{R"("GREATER_THAN")", jt::Comparer::GREATER_THAN},
        Case{R"("greater_than")", jt::Comparer::GREATER_THAN},
        Case{"2", jt::Comparer::GREATER_THAN}, Case{R"("3")", jt::Comparer::LESS_THAN},
        Case{"0", jt::Comparer::EQUAL_TO}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Serializer::Read<jt::Comparer>(c.text), c.expected);
  }
  // Map keys follow the same rule: "HP" finds hp, and "100" is the number of karma.
  const auto attributes =
      Serializer::Read<std::map<jt::Attribute, int>>(R"({"HP":1,"100":2,"age":3})");
  EXPECT_EQ(attributes,
            (std::map<jt::Attribute, int>{
                {jt::Attribute::hp, 1}, {jt::Attribute::karma, 2}, {jt::Attribute::age, 3}}));
}

TEST(Reading, MemberNamesInAnyCaseAndUnknownMembersSkipped) {
  const auto slot = Serializer::Read<jt::Slot>(R"({"ISCHOICE":true,"ChoiceNo":4,"extra":[1,{}]})");
  EXPECT_EQ(slot, (jt::Slot{true, 4}));
  // An exact match wins over one that differs only in case.
  const auto twins = Serializer::Read<Twins>(R"({"Value":2,"value":1})");
  EXPECT_EQ(twins.value, 1);
  EXPECT_EQ(twins.Value, 2);
  // With no exact match, the member declared first takes the number.
  EXPECT_EQ(Serializer::Read<Twins>(R"({"VALUE":3})").value, 3);
}

TEST(Reading, MissingMembersTakeZeroNotTheirInitialValue) {
  // A Choice made in code starts with can_occur_again true and priority 1, but neither survives a
  // read that lacks them. Initial values thus say nothing about what an absent member means.
  const auto choice = Serializer::Read<jt::Choice>(R"({"choice_no":5})");
  EXPECT_EQ(choice.choice_no, 5);
  EXPECT_FALSE(choice.can_occur_again);
  EXPECT_EQ(choice.priority, 0);
  EXPECT_EQ(choice.weight, 0.0);
  EXPECT_TRUE(choice.age_range.empty());
  const auto house = Serializer::Read<jt::House>("{}");
  EXPECT_EQ(house.houseIndex, 0);
  EXPECT_TRUE(house.arrIsTaskCompletedNew.empty());
  EXPECT_FALSE(house.lastShownChoiceData.has_value());
  const auto condition = Serializer::Read<jt::Condition>("{}");
  EXPECT_EQ(condition.type, jt::Attribute::age);
  EXPECT_TRUE(condition.value.is_null());
  EXPECT_EQ(condition.comparer, jt::Comparer::EQUAL_TO);
}

TEST(Reading, BindingConstructorStepRunsAfterARead) {
  // A step of StoryChoice runs after each element is read and sets isStoryChoice, even over a
  // false in the text. An object made in code does not get that step and writes false.
  const auto story = Serializer::Read<std::vector<jt::StoryChoice>>(
      R"([{"choice_no":1,"isStoryChoice":false},{"choice_no":2}])");
  ASSERT_EQ(story.size(), 2u);
  EXPECT_TRUE(story[0].isStoryChoice);
  EXPECT_TRUE(story[1].isStoryChoice);
  EXPECT_NE(Serializer::Write(jt::StoryChoice{}).find(R"("isStoryChoice":false)"),
            std::string::npos);
}

TEST(Reading, TokensKeepAnyValue) {
  const auto conditions = Serializer::Read<std::vector<jt::Condition>>(
      R"([{"value":"12"},{"value":12},{"value":true},{"value":[1,"a"]},{"value":null}])");
  ASSERT_EQ(conditions.size(), 5u);
  // The text "12" and the number 12 stay different tokens; nothing is converted while they are
  // kept.
  EXPECT_EQ(conditions[0].value.as_string(), "12");
  EXPECT_EQ(conditions[1].value.as_int64(), 12);
  // FromValue applies the usual reading rules to a token that was kept, so the type can be chosen
  // after the document is read.
  EXPECT_EQ(Serializer::FromValue<int>(conditions[1].value), 12);
  EXPECT_TRUE(conditions[2].value.as_bool());
  EXPECT_EQ(Serializer::FromValue<std::vector<json::Value>>(conditions[3].value).size(), 2u);
  EXPECT_TRUE(conditions[4].value.is_null());
}

TEST(Reading, NullElementsAndPointers) {
  // A string element turns a null into an empty text, while a null among the bools of a house is
  // an error.
  EXPECT_EQ(Serializer::Read<std::vector<std::string>>(R"(["a",null])"),
            (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(Serializer::Read<std::shared_ptr<jt::Slot>>("null"), nullptr);
  const auto slot = Serializer::Read<std::unique_ptr<jt::Slot>>(R"({"choiceNo":3})");
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->choiceNo, 3);
  EXPECT_EQ(Serializer::Write(std::shared_ptr<jt::Slot>()), "null");
}

TEST(Reading, WholeNumbersFromFloatingPointText) {
  // A fraction of zero counts as a whole number; 1.5 would be refused for an int.
  EXPECT_EQ(Serializer::Read<int>("3.0"), 3);
  EXPECT_EQ(Serializer::Read<double>("3"), 3.0);
  // The digits without their sign are one above the largest int64, so the sign has to be taken
  // into account before the range is judged.
  EXPECT_EQ(Serializer::Read<std::int64_t>("-9223372036854775808"),
            std::numeric_limits<std::int64_t>::min());
}

}  // namespace

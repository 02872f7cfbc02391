/*
 * Checks Serializer::Populate, which reads JSON into an object that already has values. Members
 * absent from the text keep theirs, nested records and maps are merged, and lists either grow or
 * are replaced, depending on the member. The text is parsed as a whole before the target changes,
 * but a value that does not fit leaves the members stored before it changed.
 */
#include <gtest/gtest.h>

#include "tests/json/TestRecords.h"

namespace {

using json::Serializer;

// Holds a Slot by pointer, as an optional and inline, so that one text can fill all three.
struct Node {
  std::string name;
  std::shared_ptr<jt::Slot> slot;
  std::optional<jt::Slot> spare;
  jt::Slot inline_;
};
BOOST_DESCRIBE_STRUCT(Node, (), (name, slot, spare, inline_))

TEST(Populate, ListsAppendedArraysReplacedAbsentMembersKept) {
  jt::Container target;
  target.Version = "old";
  target.log = {1, 2};
  // Two houses at the start tell replacing from appending: appending would give three.
  target.houses = {jt::House{}, jt::House{}};
  Serializer::Populate(R"({"log":[3],"Houses":[{"houseIndex":9}]})", target);
  EXPECT_EQ(target.Version, "old");
  EXPECT_EQ(target.log, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(target.houses.size(), 1u);
  EXPECT_EQ(target.houses[0].houseIndex, 9);
  // The new house is read afresh: its omitted members are zero.
  EXPECT_TRUE(target.houses[0].arrIsTaskCompletedNew.empty());
}

TEST(Populate, NestedObjectsAndMapsFilledInPlace) {
  jt::House house;
  house.houseIndex = 4;
  house.attributes = {{jt::Attribute::hp, 10}, {jt::Attribute::age, 30}};
  house.items = {"a"};
  // hp is overwritten, karma is added, and age stays because the text does not name it.
  Serializer::Populate(R"({"attributes":{"hp":11,"karma":1},"items":["a"]})", house);
  EXPECT_EQ(house.houseIndex, 4);
  EXPECT_EQ(house.attributes,
            (std::map<jt::Attribute, int>{
                {jt::Attribute::age, 30}, {jt::Attribute::hp, 11}, {jt::Attribute::karma, 1}}));
  // Reading does not look for duplicates.
  EXPECT_EQ(house.items, (std::vector<std::string>{"a", "a"}));

  auto shared = std::make_shared<jt::Slot>(jt::Slot{true, 1});
  // isChoice is true in all three and the text sets only choiceNo, so a Slot made anew would show
  // up by its false.
  Node node{"n", shared, jt::Slot{true, 2}, jt::Slot{true, 3}};
  Serializer::Populate(R"({"slot":{"choiceNo":5},"spare":{"choiceNo":6},"inline_":{"choiceNo":7}})",
                       node);
  EXPECT_EQ(node.slot, shared);  // the same object, filled in place
  EXPECT_EQ(*shared, (jt::Slot{true, 5}));
  EXPECT_EQ(node.spare, (jt::Slot{true, 6}));
  EXPECT_EQ(node.inline_, (jt::Slot{true, 7}));
  EXPECT_EQ(node.name, "n");

  Node empty;
  // Here there is no Slot to fill, so one is made and its isChoice is false.
  Serializer::Populate(R"({"slot":{"choiceNo":5}})", empty);
  ASSERT_NE(empty.slot, nullptr);
  EXPECT_EQ(*empty.slot, (jt::Slot{false, 5}));
}

TEST(Populate, AFailureInsideTheDocumentKeepsWhatWasRead) {
  jt::Container target;
  target.Version = "old";
  // Version is already stored when "x" turns out not to fit the list of ints.
  EXPECT_THROW(Serializer::Populate(R"({"Version":"new","log":[1,"x"]})", target), json::Error);
  EXPECT_EQ(target.Version, "new");
  // Malformed text fails before anything is touched.
  EXPECT_THROW(Serializer::Populate(R"({"Version":"newer",)", target), json::ParseError);
  EXPECT_EQ(target.Version, "new");
  EXPECT_THROW(Serializer::Populate("null", target), json::Error);
}

}  // namespace

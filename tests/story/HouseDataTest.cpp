// House records: a fresh life made from a story, and houses read from damaged or old files.
#include <gtest/gtest.h>

#include "json/Serializer.h"
#include "story/data/HouseData.h"
#include "tests/support/LogCatcher.h"

namespace game {
namespace {

using A = EditorUtil::Attribute;
using CondType = EditorUtil::ChoiceCondition_Types;

// Builds story 4 with fixed turns, job and attributes, so a test only chooses the starting items.
// The vector is taken by value because its elements are moved from.
StoryData StoryWithItems(std::vector<json::Value> items) {
  StoryData story;
  story.storyID = 4;
  story.turn = 12;
  story.job = "Officer";
  story.attributes = {{A::age, 30}, {A::hp, 90}};
  for (auto& value : items) {
    story.items.emplace_back(CondType::item, std::move(value), ChoiceCondition::Comparer::EQUAL_TO);
  }
  story.statusChangePerTurn.emplace_back(CondType::hp, json::Value(-2));
  return story;
}

TEST(HouseDataTest, AFreshLifeStartsFromItsStory) {
  // Four item values become three entries. The second "badge" falls together with the first in the
  // set, and the number 7 is stored as the text "7".
  StoryData story = StoryWithItems(
      {json::Value("badge"), json::Value("gun"), json::Value("badge"), json::Value(7)});
  HouseData house(4, 4, story);
  EXPECT_EQ(house.houseIndex, 4);
  EXPECT_EQ(house.storyID, 4);
  const LocalStoryData& life = house.localStoryData;
  EXPECT_EQ(life.storyID, 4);
  EXPECT_EQ(life.items, (LocalStoryData::ItemSet{"badge", "gun", "7"}));
  EXPECT_EQ(life.totalTurn, 12);
  EXPECT_EQ(life.remainingTurn, 12);
  // Played turns are total minus remaining, so a life that has just begun gives 12 - 12 = 0.
  EXPECT_EQ(life.GetPlayedTurnAmount(), 0);
  EXPECT_EQ(life.job, "Officer");
  EXPECT_EQ(life.statusChangePerTurn.size(), 1u);
  EXPECT_TRUE(life.storyChoices.empty());
  EXPECT_TRUE(life.customChanges.empty());
  // The flag lists have their full length of three from the start, so a task's flag can be read by
  // index before any task is done.
  EXPECT_EQ(house.arrIsTaskCompletedNew, HouseData::TaskFlags(3, false));
  EXPECT_EQ(house.arrIsTaskCompletedOld, HouseData::TaskFlags(3, false));
  EXPECT_FALSE(house.lastShownChoiceData);
  EXPECT_FALSE(house.isHouseInitializedBefore);
  EXPECT_EQ(house.retryCounter, 0);
  EXPECT_TRUE(house.selectedChoices.empty());

  // The life holds its own copy of the attributes. Lowering hp and adding karma here must leave
  // the story with its two original values, or the next life from the same story would start from
  // changed ones.
  house.localStoryData.attributes[A::hp] = 10;
  house.localStoryData.attributes[A::karma] = 3;
  EXPECT_EQ(story.attributes, (StoryData::AttributeMap{{A::age, 30}, {A::hp, 90}}));
}

TEST(HouseDataTest, AStartingItemWithoutATextValueIsLeftOutAndLogged) {
  testsupport::LogCatcher log;
  // A default json::Value is null and has no text. It is skipped with one log line, and the item
  // after it is still read.
  HouseData house(0, 4, StoryWithItems({json::Value(), json::Value("map")}));
  EXPECT_EQ(house.localStoryData.items, (LocalStoryData::ItemSet{"map"}));
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(HouseDataTest, AHouseFromADamagedFileReadsWithItsTaskFlagsAndEmptyLists) {
  // The first house lacks most keys and has null items. The second has a flag list that is too
  // short and nulls in place of lists.
  auto houses = json::Serializer::Read<json::Array<HouseData>>(R"([
    {"houseIndex": 2, "storyID": 2, "localStoryData": {"storyID": 2, "totalTurn": 9,
     "remainingTurn": 4, "items": null}},
    {"houseIndex": 3, "storyID": 3, "arrIsTaskCompletedNew": [true],
     "arrIsTaskCompletedOld": null, "selectedChoices": null, "lastShownChoiceData": null}])");
  ASSERT_EQ(houses.size(), 2u);
  for (const HouseData& house : houses) {
    // The old flags are absent in one house and null in the other. Both cases must end as three
    // false flags.
    EXPECT_EQ(house.arrIsTaskCompletedOld, HouseData::TaskFlags(3, false));
    EXPECT_TRUE(house.selectedChoices.empty());
    EXPECT_TRUE(house.selectedStoryChoicesManualRewarded.empty());
    EXPECT_FALSE(house.lastShownChoiceData);
    EXPECT_TRUE(house.localStoryData.statusChangePerTurn.empty());
  }
  EXPECT_EQ(houses[0].arrIsTaskCompletedNew, HouseData::TaskFlags(3, false));
  // The turns stored in the file are used as they are: 9 - 4 = 5 played.
  EXPECT_EQ(houses[0].localStoryData.GetPlayedTurnAmount(), 5);
  EXPECT_TRUE(houses[0].localStoryData.items.empty());
  EXPECT_TRUE(houses[0].localStoryData.attributes.empty());
  // The single stored flag keeps its place and its value, and the list is filled up with false to
  // three.
  EXPECT_EQ(houses[1].arrIsTaskCompletedNew, (HouseData::TaskFlags{true, false, false}));
}

// A choice number alone is ambiguous, since both pools can have a number 7. The isChoice flag
// tells which pool is meant.
TEST(HouseDataTest, LastShownSlotsNameAPoolAndANumber) {
  // The second slot spells its keys in another case and must still be read. The null slot stays
  // empty, while {} becomes a real slot with default values.
  auto house = json::Serializer::Read<HouseData>(
      R"({"lastShownChoiceData": [{"isChoice": false, "choiceNo": 7},
                                  {"ISCHOICE": true, "choiceno": 7}, null, {}]})");
  ASSERT_TRUE(house.lastShownChoiceData);
  const HouseData::ChoiceSlots& slots = *house.lastShownChoiceData;
  ASSERT_EQ(slots.size(), 4u);
  EXPECT_FALSE(slots[0]->isChoice);  // story choice 7
  EXPECT_EQ(slots[0]->choiceNo, 7);
  EXPECT_TRUE(slots[1]->isChoice);  // general-pool choice 7
  EXPECT_FALSE(slots[2]);
  // Writing uses one fixed spelling of the keys and keeps the null, so the slots after it don't
  // move to another position.
  EXPECT_EQ(json::Serializer::Write(house.lastShownChoiceData),
            R"([{"isChoice":false,"choiceNo":7},{"isChoice":true,"choiceNo":7},null,)"
            R"({"isChoice":false,"choiceNo":0}])");
}

}  // namespace
}  // namespace game

// The progress and houses containers: growth, the star queries and the house array.
#include <gtest/gtest.h>

#include "json/Serializer.h"
#include "story/content/MyConstants.h"
#include "story/data/DataManagerNEW.h"
#include "story/data/GameProggressSaveData.h"
#include "story/data/HousesSaveData.h"
#include "tests/support/game/StoryTest.h"

namespace game {
namespace {

using Table = GameProggressSaveDataContainer::Table;

class SaveContainersTest : public storytest::StoryTest {};

// Each case sets a table, grows it and compares the whole result. In the second case the four
// uneven rows keep their leading values: {0, 1} gains a 0, {1, 1, 1, 1} loses its fourth value and
// the empty row becomes three zeros. Six zero rows then follow, 4 + 6 = 10.
TEST_F(SaveContainersTest, TheTableGrowsToTenRowsOfThree) {
  struct Case {
    Table before, after;
  };
  const Table zeros(6, json::Array<int>{0, 0, 0});
  Table fourRows{{1, 0, 1}, {0, 1}, {1, 1, 1, 1}, {}};
  Table fourGrown{{1, 0, 1}, {0, 1, 0}, {1, 1, 1}, {0, 0, 0}};
  fourGrown.insert(fourGrown.end(), zeros.begin(), zeros.end());
  const Case cases[] = {
      {{}, Table(10, json::Array<int>{0, 0, 0})},
      {fourRows, fourGrown},
  };
  for (const Case& c : cases) {
    // A container made for the case, so the process-wide one that the other tests query is left
    // alone.
    GameProggressSaveDataContainer container;
    container.CompletedTaskAmount() = c.before;
    container.InitGameProgress();
    EXPECT_EQ(container.CompletedTaskAmount(), c.after);
  }
}

TEST_F(SaveContainersTest, StarsAreTheSumOfTheTable) {
  auto& container = GameProggressSaveData::DataContainer();
  // This is the process-wide container, so the 0 holds only while no state is left over from an
  // earlier test.
  EXPECT_EQ(container.TotalCompletedTasks(), 0);
  json::Serializer::Populate(
      R"({"CompletedTaskAmount": [[1,0,1],[0,0,0],[1,1,0],[0,0,1],[0,0,0],[0,0,0],[0,0,0],
          [0,0,0],[0,0,0],[0,0,0]]})",
      container);
  // The rows add up to 2 + 0 + 2 + 1 = 5, and the other six rows are zero.
  EXPECT_EQ(container.TotalCompletedTasks(), 5);
  EXPECT_EQ(GameProggressSaveData::GetCompletedTaskCountByHouse(0), 2);
  EXPECT_EQ(GameProggressSaveData::GetCompletedTaskCountByHouse(2), 2);
  // House 12 lies beyond the ten rows and must give 0 instead of an error.
  EXPECT_EQ(GameProggressSaveData::GetCompletedTaskCountByHouse(12), 0);
  container.CompletedTaskAmount()[1][1] = 1;
  // The cell and the total are raised together, so the expected 6 agrees with the sum of the
  // changed table.
  container.SetTotalCompletedTasks(container.TotalCompletedTasks() + 1);
  EXPECT_EQ(container.TotalCompletedTasks(), 6);
}

TEST_F(SaveContainersTest, TheHouseArrayGrowsWithFreshLivesFromTheTable) {
  // The stories go into the dictionary before a house is made, because a fresh house is expected
  // to carry the life of its story.
  for (auto& story : json::Serializer::Read<std::vector<StoryData>>(
           storytest::ReadSourceFile(STORY_FIXTURE_DIR "/StreamingAssets/stories_en.json"))) {
    DataManagerNEW::DictStoryDatas().insert_or_assign(story.storyID, story);
  }
  HousesSaveDataContainer container;
  for (int k = 0; k < 3; ++k) {
    container.Houses().push_back(HousesSaveDataContainer::FreshHouse(k));
    // The counters 1, 2 and 3 mark the houses that were there before the growth. A fresh house has
    // 0, so the check below tells a kept house from one that was made again.
    container.Houses().back().retryCounter = k + 1;
  }
  container.InitHouses();
  ASSERT_EQ(container.Houses().size(), 10u);
  for (int k = 0; k < 10; ++k) {
    const HouseData& house = container.Houses()[k];
    // at() throws for a house without a story, so a gap in the relation table fails the test
    // instead of passing as story 0.
    const int story = MyConstants::DICT_RELATION_HOUSE_STORY().at(k);
    EXPECT_EQ(house.houseIndex, k);
    EXPECT_EQ(house.storyID, story);
    EXPECT_EQ(house.localStoryData.storyID, story);
    EXPECT_EQ(house.retryCounter, k < 3 ? k + 1 : 0);
  }
}

// The saved text of the houses, as the file holds it: the whole form, so a faster writer
// cannot change a byte of it.
TEST_F(SaveContainersTest, TheHousesTextIsTheSavedFormToTheByte) {
  // The first house fills the members with awkward values: escapes, negative numbers, a string
  // that looks like a number, a nested object and null slots between full ones. The second holds
  // the empty forms, such as [] and {} and a null slot list.
  const std::string kept =
      R"({"Version":"1.2 \"é\"\n","Houses":[{"houseIndex":0,"storyID":7,)"
      R"("arrIsTaskCompletedNew":[true,false,true],"arrIsTaskCompletedOld":[false,false,false],)"
      R"("localStoryData":{"storyID":7,"items":["ring","sword"],"attributes":{"age":18,"hp":-5,)"
      R"("w":1000000},"totalTurn":60,"remainingTurn":12,"job":"Smith\t2",)"
      R"("statusChangePerTurn":[{"type":1,"value":-2},{"type":5,"value":"+1.5"},)"
      R"({"type":0,"value":{"a":[1,2.5,null]}}]},"isHouseInitializedBefore":true,)"
      R"("selectedChoices":[3,1,4,1,5],"selectedStoryChoices":[],)"
      R"("selectedStoryChoicesManualRewarded":[9],"lastShownChoiceData":[{"isChoice":true,)"
      R"("choiceNo":12},null,{"isChoice":false,"choiceNo":-1},null],"retryCounter":2,)"
      R"("isTurnOwed":false},{"houseIndex":1,"storyID":0,"arrIsTaskCompletedNew":[false,false,)"
      R"(false],"arrIsTaskCompletedOld":[false,false,false],"localStoryData":{"storyID":-1,)"
      R"("items":[],"attributes":{},"totalTurn":0,"remainingTurn":0,"job":"",)"
      R"("statusChangePerTurn":[]},"isHouseInitializedBefore":false,"selectedChoices":[],)"
      R"("selectedStoryChoices":[],"selectedStoryChoicesManualRewarded":[],)"
      R"("lastShownChoiceData":null,"retryCounter":0,"isTurnOwed":true}]})";
  const auto container = json::Serializer::Read<HousesSaveDataContainer>(kept);
  // Equal bytes mean that member order, escapes and nulls survive, and that "+1.5" stays a string
  // while 2.5 stays a number.
  EXPECT_EQ(json::Serializer::Write(container), kept);
}

}  // namespace
}  // namespace game

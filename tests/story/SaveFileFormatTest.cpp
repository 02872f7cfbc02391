// The two save files as another program sees them: read with Base64, TripleDES, Base64, gzip and
// JSON alone, with the member names of the file format, before and after the backend SDK's
// serializer defaults, and read back alike in both forms.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <set>

#include "json/Defaults.h"
#include "story/data/DataManagerNEW.h"
#include "story/data/GameProggressSaveData.h"
#include "story/data/HousesSaveData.h"
#include "tests/support/game/StoryTest.h"

namespace game {
namespace {

namespace bj = boost::json;

// A set leaves out the order of the members, so comparing two of them finds missing and surplus
// names alike. as_object() throws when the value is no object, which fails the test.
std::set<std::string> Keys(const bj::value& object) {
  std::set<std::string> keys;
  for (const auto& member : object.as_object()) keys.insert(member.key());
  return keys;
}

class SaveFileFormatTest : public storytest::StoryTest {
 protected:
  // Parses with Boost.JSON instead of the game's own serializer, so a mistake shared by its reader
  // and writer cannot hide here.
  bj::value Json(const char* name) const { return bj::parse(SaveFileJson(name)); }
  void StartToReady() {
    AddDataManager();
    ASSERT_TRUE(RunUntilReady());
  }
};

// The names are spelled out as literals so that renaming a C++ member cannot change the file
// format unnoticed.
const std::set<std::string> kHouseMembers{"houseIndex",
                                          "storyID",
                                          "arrIsTaskCompletedNew",
                                          "arrIsTaskCompletedOld",
                                          "localStoryData",
                                          "isHouseInitializedBefore",
                                          "selectedChoices",
                                          "selectedStoryChoices",
                                          "selectedStoryChoicesManualRewarded",
                                          "lastShownChoiceData",
                                          "retryCounter",
                                          "isTurnOwed"};
const std::set<std::string> kLifeMembers{
    "storyID", "items", "attributes", "totalTurn", "remainingTurn", "job", "statusChangePerTurn"};

TEST_F(SaveFileFormatTest, AnotherProgramReadsTheFilesWithThePassPhraseAlone) {
  StartToReady();
  const bj::value houses = Json("HousesSaveData.dat");
  EXPECT_EQ(Keys(houses), (std::set<std::string>{"Houses", "Version"}));
  EXPECT_EQ(houses.at("Version"), "1.0.0");
  const bj::value& house = houses.at("Houses").at(1);
  EXPECT_EQ(Keys(house), kHouseMembers);
  EXPECT_EQ(house.at("houseIndex"), 1);
  EXPECT_EQ(house.at("arrIsTaskCompletedNew"), (bj::array{false, false, false}));
  // Without installed defaults an unset slot list is written as an explicit null. The next test
  // sees the same member left out.
  EXPECT_TRUE(house.at("lastShownChoiceData").is_null());
  const bj::value& life = house.at("localStoryData");
  EXPECT_EQ(Keys(life), kLifeMembers);
  EXPECT_EQ(life.at("items"), (bj::array{"start_1"}));
  EXPECT_EQ(life.at("attributes").at("hp"), 80);
  EXPECT_EQ(life.at("attributes").at("karma"), 0);
  EXPECT_EQ(life.at("statusChangePerTurn").at(0).at("value"), -1);

  const bj::value progress = Json("GameProgressSaveData.dat");
  EXPECT_EQ(Keys(progress), (std::set<std::string>{"Version", "CompletedTaskAmount"}));
  // Index 9 is the tenth row, so the saved table has already been grown to its full size.
  EXPECT_EQ(progress.at("CompletedTaskAmount").at(9), (bj::array{0, 0, 0}));

  // A different phrase has to end in an exception and not in wrong text.
  EXPECT_THROW(
      storytest::ReadProtectedText(DataFile("HousesSaveData.dat"), "AnotherPhrase12345678"),
      std::exception);
}

TEST_F(SaveFileFormatTest, AfterTheSdkDefaultsNamesStayAndNoneIsLeftOutAndBothFormsLoadAlike) {
  StartToReady();
  HouseData& first = HousesSaveData::DataContainer().Houses()[0];
  // The empty slot at index 1 stands between full ones, to show that a null inside an array keeps
  // its place even when null members are dropped.
  first.lastShownChoiceData = HouseData::ChoiceSlots{
      LastChoiceData(true, 3), std::nullopt, LastChoiceData(false, 1), LastChoiceData(true, 5)};
  first.localStoryData.items.Add("task1_st");
  first.retryCounter = 2;
  // Installed after the start-up and before the save, so the save below runs under camel case
  // names and ignored nulls.
  json::Defaults::Install(
      {.naming = json::NamingPolicy::kCamelCase, .nulls = json::NullHandling::kIgnore});
  DataManagerNEW::SaveHouseData();
  Settle();

  const bj::value houses = Json("HousesSaveData.dat");
  // Camel case would turn these into "houses" and "version"; the capitals show that the format's
  // own names win.
  EXPECT_EQ(Keys(houses), (std::set<std::string>{"Houses", "Version"}));
  std::set<std::string> withoutSlots = kHouseMembers;
  withoutSlots.erase("lastShownChoiceData");
  // House 1 has no slot list, so its null member is dropped and the other eleven stay. House 0 has
  // one and keeps all twelve.
  EXPECT_EQ(Keys(houses.at("Houses").at(1)), withoutSlots);
  EXPECT_EQ(Keys(houses.at("Houses").at(0)), kHouseMembers);
  EXPECT_TRUE(houses.at("Houses").at(0).at("lastShownChoiceData").at(1).is_null());

  // Both passes start a new engine from the files on disk, first with the defaults cleared and
  // then with them installed again.
  for (bool defaultsOn : {false, true}) {
    EndEngine();
    DataManagerNEW::ResetProcessState();
    json::Defaults::Clear();
    if (defaultsOn) {
      json::Defaults::Install(
          {.naming = json::NamingPolicy::kCamelCase, .nulls = json::NullHandling::kIgnore});
    }
    StartToReady();
    // Fetched again after the restart, since `first` refers to the houses from before the reset.
    const HouseData& loaded = HousesSaveData::DataContainer().Houses()[0];
    // Fatal checks, because the lines below dereference the optional and index up to 3.
    ASSERT_TRUE(loaded.lastShownChoiceData) << defaultsOn;
    ASSERT_EQ(loaded.lastShownChoiceData->size(), 4u);
    EXPECT_FALSE((*loaded.lastShownChoiceData)[1]);
    EXPECT_EQ((*loaded.lastShownChoiceData)[3]->choiceNo, 5);
    EXPECT_EQ(loaded.localStoryData.items, (LocalStoryData::ItemSet{"start_10", "task1_st"}));
    EXPECT_EQ(loaded.retryCounter, 2);
    // A member that is missing from the file loads as unset, just as an explicit null does.
    EXPECT_FALSE(HousesSaveData::DataContainer().Houses()[1].lastShownChoiceData);
  }
}

}  // namespace
}  // namespace game

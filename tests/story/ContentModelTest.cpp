// The content records as the content files give them, and the built-in tables.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "json/Serializer.h"
#include "story/content/ChoiceData.h"
#include "story/content/MyConstants.h"
#include "story/content/StoryData.h"
#include "tests/support/LogCatcher.h"

namespace game {
namespace {

using A = EditorUtil::Attribute;
using CondType = EditorUtil::ChoiceCondition_Types;
using ChangeType = EditorUtil::ChoiceResultChange_Types;

// Checks how JSON text becomes content records and what the built-in tables hold. The first tests
// parse short literals and compare the result with records constructed in code, which start from
// different values. The authored files are then read in full through ReadAll, which gives an empty
// text for a file it cannot open, and their story ids are matched against the house table. The
// last tests follow the tables from house to story to character and look up album photos.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ContentModelTest, EnumerationsReadFromNamesOrNumbers) {
  // The same condition in three spellings: by name, by code number, and with member and enum names
  // in another case. All three have to bind, so the matching of names must ignore case.
  auto conditions = json::Serializer::Read<std::vector<ChoiceCondition>>(
      R"([{"type": "item", "value": "key", "comparer": "EQUAL_TO"},
          {"type": 11, "value": "key", "comparer": 0},
          {"TYPE": "Karma", "Value": "12", "Comparer": "greater_than"}])");
  ASSERT_EQ(conditions.size(), 3u);
  EXPECT_EQ(conditions[0].type, CondType::item);
  EXPECT_EQ(conditions[1].type, CondType::item);
  EXPECT_EQ(conditions[1].comparer, ChoiceCondition::Comparer::EQUAL_TO);
  EXPECT_EQ(conditions[2].type, CondType::karma);
  EXPECT_EQ(conditions[2].comparer, ChoiceCondition::Comparer::GREATER_THAN);
  EXPECT_EQ(conditions[2].value, json::Value("12"));  // kept as the token

  // Change code 11 is the job, 12 the item: swapped against the condition codes.
  auto changes = json::Serializer::Read<std::vector<ChoiceResultChange>>(
      R"([{"type": 11, "value": "Chef", "modifier": "set"}, {"type": 12, "value": 3}])");
  EXPECT_EQ(changes[0].type, ChangeType::job);
  EXPECT_EQ(changes[0].modifier, ChoiceResultChange::Modifier::set);
  EXPECT_EQ(changes[1].type, ChangeType::item);
  // The file gave no modifier here; an omitted one reads as add.
  EXPECT_EQ(changes[1].modifier, ChoiceResultChange::Modifier::add);

  // Attribute keys follow the same rule: a name in either case, or the code as text, where "101"
  // stands for child_age.
  auto story =
      json::Serializer::Read<StoryData>(R"({"attributes": {"hp": 5, "101": 2, "KARMA": 1}})");
  EXPECT_EQ(story.attributes,
            (StoryData::AttributeMap{{A::hp, 5}, {A::karma, 1}, {A::child_age, 2}}));
}

TEST(ContentModelTest, OmittedMembersTakeZeroValuesNotTheInitialValuesOfCode) {
  // Records built in code start from their member initialisers; the block further down reads the
  // same types from JSON and gets zeros instead. Content that relies on a choice coming again, or
  // on a priority of 1, has to say so.
  const ChoiceData built;
  EXPECT_TRUE(built.can_occur_again);
  EXPECT_EQ(built.priority, 1);
  const ChoiceResult result;
  EXPECT_EQ(result.showCharacterID0, -1);
  EXPECT_EQ(result.albumPhotoId0, -1);
  const StoryData story;
  EXPECT_EQ(story.storyID, -1);
  EXPECT_EQ(story.attributes.size(), 9u);
  const ChoiceResultsPopupIconData icon;
  EXPECT_EQ(icon.attribute, A::h);
  EXPECT_TRUE(icon.isUp);

  auto read = json::Serializer::Read<ChoiceData>(R"({"choice_no": 4, "results": [{}]})");
  EXPECT_FALSE(read.can_occur_again);
  EXPECT_EQ(read.priority, 0);
  ASSERT_EQ(read.results.size(), 1u);
  // An omitted id reads as 0, not as the -1 that a constructed result carries, so the two cases
  // can be told apart afterwards.
  EXPECT_EQ(read.results[0].showCharacterID0, 0);
  EXPECT_EQ(read.results[0].albumPhotoId0, 0);
  auto readStory = json::Serializer::Read<StoryData>("{}");
  EXPECT_EQ(readStory.storyID, 0);
  EXPECT_TRUE(readStory.attributes.empty());
  auto readIcon = json::Serializer::Read<ChoiceResultsPopupIconData>("{}");
  EXPECT_EQ(readIcon.attribute, A::age);
  EXPECT_FALSE(readIcon.isUp);
}

TEST(ContentModelTest, AStorysChoicesAreStoryChoicesWhateverTheFileSays) {
  // The first choice says false and the second says nothing; both come out as story choices,
  // because the list they stand in decides and not the file.
  auto story = json::Serializer::Read<StoryData>(
      R"({"storyID": 2, "choices": [{"choice_no": 7, "isStoryChoice": false, "tag": 3}, {}]})");
  ASSERT_EQ(story.choices.size(), 2u);
  EXPECT_TRUE(story.choices[0]->isStoryChoice);
  EXPECT_EQ(story.choices[0]->tag, 3);
  EXPECT_TRUE(story.choices[1]->isStoryChoice);
  EXPECT_TRUE(StoryChoiceData().isStoryChoice);
  // A general-pool choice keeps what its file says.
  EXPECT_TRUE(json::Serializer::Read<ChoiceData>(R"({"isStoryChoice": true})").isStoryChoice);
}

TEST(ContentModelTest, ACopyIsIndependentOfItsSource) {
  auto source = std::make_shared<StoryChoiceData>(3, "Text", json::Array<int>{1, 2},
                                                  std::vector<ChoiceCondition>{}, false, true, 1, 0,
                                                  std::vector<ChoiceResult>{ChoiceResult()}, false);
  // Copies a story choice into the general record type. The flag has to travel as data, since the
  // type of the copy no longer tells where it came from.
  ChoiceData copy(*source);
  copy.rewarded = true;
  EXPECT_FALSE(source->rewarded);
  EXPECT_TRUE(copy.isStoryChoice);
  EXPECT_EQ(copy.choice_text, "Text");
  EXPECT_EQ(copy.age_range, source->age_range);
  EXPECT_EQ(copy.results.size(), 1u);
}

TEST(ContentModelTest, EveryChoiceCarriesTheConditionTableOfEveryCode) {
  // Read from an empty object, so the table cannot have come from the file.
  auto read = json::Serializer::Read<ChoiceData>("{}");
  ASSERT_TRUE(read.defaultConditions);
  EXPECT_EQ(read.defaultConditions->size(), 18u);
  const auto& karma = read.defaultConditions->at(CondType::karma);
  ASSERT_EQ(karma.size(), 1u);
  EXPECT_EQ(karma[0].comparer, ChoiceCondition::Comparer::GREATER_THAN);
  // The default for karma is "greater than -1000", low enough for strongly negative karma to pass.
  EXPECT_EQ(karma[0].value, json::Value(-1000));
  EXPECT_EQ(read.defaultConditions->at(CondType::item)[0].value, json::Value(0));
}

// The authored files bind with every member known to the records.
TEST(ContentModelTest, TheAuthoredContentReadsWithNoMemberIgnored) {
  // Unknown members are ignored unless asked otherwise; as errors they expose a misspelled member
  // in the authored files, which would otherwise just read as zero.
  const json::Settings strict{.unknownMembers = json::UnknownMembers::kError};
  auto stories = json::Serializer::Read<std::vector<StoryData>>(
      ReadAll(VANTORA_ASSETS_DIR "/StreamingAssets/stories_en.json"), strict);
  auto choices = json::Serializer::Read<std::vector<std::shared_ptr<ChoiceData>>>(
      ReadAll(VANTORA_ASSETS_DIR "/StreamingAssets/choices_en.json"), strict);
  std::set<int> ids;
  for (const auto& story : stories) {
    ids.insert(story.storyID);
    EXPECT_TRUE(story.attributes.contains(A::age)) << story.storyID;
    for (const auto& choice : story.choices) EXPECT_EQ(choice->age_range.size(), 2u);
  }
  // A house whose story is not in the content would start with an empty life, so the table and the
  // file have to agree.
  for (const auto& [house, storyId] : MyConstants::DICT_RELATION_HOUSE_STORY()) {
    EXPECT_TRUE(ids.contains(storyId)) << "house " << house;
  }
  // Guards the loop below, which would pass without checking anything on an empty pool.
  EXPECT_GT(choices.size(), 20u);
  for (const auto& choice : choices) {
    // Unlike a story's choices, a general one keeps the flag its file gives, so the file itself
    // must not set it.
    EXPECT_FALSE(choice->isStoryChoice) << choice->choice_no;
    EXPECT_EQ(choice->age_range.size(), 2u) << choice->choice_no;
  }
}

TEST(BuiltInTablesTest, HousesFindTheirStoriesAndCharacters) {
  struct Case {
    int house, story, character;
    const char* storyName;
    const char* characterName;
  };
  // Houses and stories are numbered separately: house 5 leads to story 7 and character 9, while
  // house 7 leads to story 5 and character 7. Using one number for the other finds a valid but
  // wrong entry.
  const Case cases[] = {
      {0, 10, 0, "Vezi Finds Love", "Vezi"},
      {5, 7, 9, "Mariam the Painter", "Mariam"},
      {7, 5, 7, "The Ultimate Hack", "Aadav"},
      {8, 8, 10, "Jackie vs Gundolf", "Jackie"},
  };
  for (const Case& c : cases) {
    const int story = MyConstants::DICT_RELATION_HOUSE_STORY().at(c.house);
    EXPECT_EQ(story, c.story);
    const StoryDetails& details = MyConstants::DICT_STORYDETAILS().at(story);
    EXPECT_EQ(details.storyID, story);
    EXPECT_EQ(details.storyName, c.storyName);
    EXPECT_EQ(details.characterID, c.character);
    EXPECT_EQ(MyConstants::DICT_CHARACTERS().at(details.characterID).characterName,
              c.characterName);
  }
  // Eleven stories for ten houses, so at least one story belongs to no house.
  EXPECT_EQ(MyConstants::DICT_RELATION_HOUSE_STORY().size(), 10u);
  EXPECT_EQ(MyConstants::DICT_STORYDETAILS().size(), 11u);
  EXPECT_EQ(MyConstants::DICT_CHARACTERS().size(), 15u);
  for (const auto& [id, character] : MyConstants::DICT_CHARACTERS()) {
    EXPECT_EQ(character.characterID, id);
  }
}

TEST(BuiltInTablesTest, TextsStandAsWritten) {
  const auto& details = MyConstants::DICT_STORYDETAILS();
  EXPECT_EQ(details.at(10).introText, "InroText");
  // A search backwards from position 0 can match just at the start, which makes this a test of the
  // prefix.
  EXPECT_EQ(details.at(1).introText.rfind("Alyx the Adventurer recieved a call", 0), 0u);
  // The trailing space is part of the stored text; story 8 has none, so trimming or padding the
  // texts would show up here.
  EXPECT_EQ(details.at(6).successText.back(), ' ');
  EXPECT_EQ(details.at(7).successText,
            "I did it! Madame Chocomel curated my paintings and now I'm a world-famous painter! ");
  EXPECT_NE(details.at(8).successText.back(), ' ');
  const CharacterData& alyx = MyConstants::DICT_CHARACTERS().at(2);
  EXPECT_EQ(alyx.colorCodeStatsPanelBGColor, (CharacterData::ColorPair{"C79018", "FFECC4"}));
}

TEST(BuiltInTablesTest, AlbumPhotosAreLookedUpAndAMissingOneIsLogged) {
  testsupport::LogCatcher log;
  EXPECT_EQ(MyConstants::AlbumPhotoPath(15), "Sprites/AlbumPhotos/lunastory_1");
  EXPECT_EQ(MyConstants::AlbumPhotoPath(21), "Sprites/AlbumPhotos/lunastory_7");
  // -1 means "no photo" and is answered silently, whereas 0 is an unknown number and is logged.
  // The empty log is checked between the two so that the one line belongs to 0.
  EXPECT_EQ(MyConstants::AlbumPhotoPath(-1), std::nullopt);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(MyConstants::AlbumPhotoPath(0), std::nullopt);
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace game

// Applying a pick: the record of the pick, the outcome chosen, attribute changes within their
// ranges, items and job, the houses file saved after each change, and the custom events.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <limits>
#include <optional>

#include "story/data/HousesSaveData.h"
#include "tests/story/ChoiceTestSupport.h"

namespace choicetest {
namespace {

// Sends single result changes, whole picks and custom events through a real choice engine and
// compares the house in memory, the log and the houses file on disk. The fixture binds the engine
// to a house inside the live container, not to the private copy of the base fixture, so
// SaveHouseData writes the very state the engine edits. It first measures how many file steps one
// save takes; a test notes StepCount, acts, and turns the difference into a number of saves. A
// second fixture loads the authored content and plays the houses through more than one life.
constexpr const char* kHouses = "HousesSaveData.dat";

// The engine bound to house 3 of a started data manager, so every change can be saved.
class ChoiceResultTest : public ChoiceTest {
 protected:
  // The order matters. The data manager has to be ready before House() can find an entry, and the
  // first Settle lets the start-up writes finish, so that they are not counted as part of the one
  // save being measured.
  ChoiceResultTest() {
    AddDataManager();
    EXPECT_TRUE(RunUntilReady());
    Settle();
    const int before = files_.StepCount();
    game::DataManagerNEW::SaveHouseData();
    Settle();
    stepsPerSave_ = files_.StepCount() - before;
    EXPECT_GT(stepsPerSave_, 0);
    manager_->Init(House());
  }
  static game::HouseData& House() { return game::HousesSaveData::DataContainer().Houses().at(3); }
  static game::StoryData::AttributeMap& Attributes() { return House().localStoryData.attributes; }

  // Saves of the houses file since `steps`, when at most one save was started: several saves
  // in flight may leave out writes that a later text supersedes.
  int SavesSince(int steps) {
    // Saves finish in the background, so the count is taken after they have settled. The remainder
    // check catches a half-done save or a stray write: if one save took 8 steps, 16 would mean two
    // saves and 12 would fail.
    Settle();
    const int taken = files_.StepCount() - steps;
    EXPECT_EQ(taken % stepsPerSave_, 0);
    return taken / stepsPerSave_;
  }
  // Whether the houses file was written since `steps`.
  bool SavedSince(int steps) {
    Settle();
    return files_.StepCount() > steps;
  }
  // Reads the house back from disk, not from memory. Settle comes first because a save still under
  // way would leave the earlier text in the file.
  boost::json::value SavedHouse() {
    Settle();
    const boost::json::value file = boost::json::parse(SaveFileJson(kHouses));
    return file.at("Houses").at(3);
  }

  // Measured in the constructor and used as the divisor in SavesSince, so it has to be above zero.
  int stepsPerSave_ = 0;
};

// One change to one attribute. The value left in the house and the amount reported are separate
// columns because they differ once a limit is hit.
struct AttributeCase {
  A code;
  std::optional<int> before;  // none: the house has no such attribute
  json::Value value;
  Modifier modifier;
  std::optional<int> after;
  // None means the change was not applied, which differs from 0: an applied change that moved
  // nothing.
  std::optional<int> amount;
  bool saved = true;
  bool logged = false;
};

TEST_F(ChoiceResultTest, AttributeChangesStayInTheirRangesAndReportTheNominalAmount) {
  const Modifier add = Modifier::add, remove = Modifier::remove, set = Modifier::set;
  // Add and remove report the authored amount even when the value is cut: hp 95 plus 10 stops at
  // 100 but reports 10. Set reports the distance to the value after cutting: hp 60 set to 150
  // becomes 100 and reports 40. The w and karma rows pass below zero and above 100 uncut. A
  // missing child_age refuses the change without a log line, while a missing hidden_variable
  // counts from 0, so adding 5 gives 5. An unknown modifier reports 0 and still saves.
  const std::vector<AttributeCase> cases{
      {A::hp, 95, json::Value(10), add, 100, 10},
      {A::hp, 5, json::Value(10), remove, 0, -10},
      {A::hp, 60, json::Value(150), set, 100, 40},
      {A::age, 30, json::Value(80), add, 100, 80},
      {A::h, 98, json::Value(5), add, 100, 5},
      {A::b, 240, json::Value(20), add, 250, 20},
      {A::m, 250, json::Value(1), add, 250, 1},
      {A::a, 5, json::Value(10), remove, 0, -10},
      {A::c, 245, json::Value(10), add, 250, 10},
      {A::c, 100, json::Value(300), set, 250, 150},
      {A::b, 10, json::Value(-5), set, 0, -10},
      {A::w, 50, json::Value(1000), add, 1050, 1000},
      {A::w, 10, json::Value(30), remove, -20, -30},
      {A::karma, -5, json::Value(10), remove, -15, -10},
      {A::karma, 0, json::Value(-200), set, -200, -200},
      {A::rd, 0, json::Value(150), add, 100, 150},
      {A::child_age, 3, json::Value(1), add, 4, 1},
      {A::child_age, std::nullopt, json::Value(1), add, std::nullopt, std::nullopt, false},
      {A::hidden_variable, std::nullopt, json::Value(5), add, 5, 5},
      {A::hidden_variable, 99, json::Value(5), add, 100, 5},
      {A::hp, 60, json::Value(5), static_cast<Modifier>(7), 60, 0},
      // Tokens: a text of digits and a number without a fraction are integers.
      {A::hp, 60, json::Value("12"), add, 72, 12},
      {A::hp, 60, json::Value(70.0), set, 70, 10},
      {A::hp, 60, json::Value(2.5), add, 60, std::nullopt, false, true},
      {A::hp, 60, json::Value("ten"), add, 60, std::nullopt, false, true},
      {A::hidden_variable, std::nullopt, json::Value(true), add, std::nullopt, std::nullopt, false,
       true},
  };
  for (const AttributeCase& c : cases) {
    // The house carries over from row to row, so a row without a starting value has to erase what
    // an earlier row left behind.
    if (c.before) {
      Attributes()[c.code] = *c.before;
    } else {
      Attributes().erase(c.code);
    }
    const auto lines = log_.Lines().size();
    const int steps = files_.StepCount();
    const std::string name = std::to_string(static_cast<int>(c.code)) + " " +
                             boost::json::serialize(c.value) + " modifier " +
                             std::to_string(static_cast<int>(c.modifier));
    // The cast works because an attribute and the change that targets it share the same code
    // number.
    const auto amount = manager_->ApplyChoiceResultChange(
        ChoiceResultChange(static_cast<ChangeType>(c.code), c.value, c.modifier));
    EXPECT_EQ(amount, c.amount) << name;
    // Looks up with find, since operator[] would insert a zero and make a missing attribute look
    // present.
    const auto found = Attributes().find(c.code);
    EXPECT_EQ(found == Attributes().end() ? std::nullopt : std::optional<int>(found->second),
              c.after)
        << name;
    EXPECT_EQ(SavesSince(steps), c.saved ? 1 : 0) << name;
    EXPECT_EQ(log_.Lines().size() - lines, c.logged ? 1u : 0u) << name;
  }
}

TEST_F(ChoiceResultTest, ItemsAreASetAndTheJobIsSavedOnlyWhenItChanges) {
  auto& life = House().localStoryData;
  life.items = {"map"};
  life.job = "Officer";
  // Applies one change and returns the number of saves it caused. Items and jobs have no amount to
  // report, so the result is expected to be empty whether or not the change took effect.
  const auto apply = [&](ChangeType type, json::Value value, Modifier modifier) {
    const int steps = files_.StepCount();
    EXPECT_EQ(
        manager_->ApplyChoiceResultChange(ChoiceResultChange(type, std::move(value), modifier)),
        std::nullopt);
    return SavesSince(steps);
  };
  EXPECT_EQ(apply(ChangeType::item, json::Value("ring"), Modifier::add), 1);
  EXPECT_EQ(apply(ChangeType::item, json::Value("ring"), Modifier::add), 1) << "saved regardless";
  // A number is a valid item and is stored as its text, "7".
  EXPECT_EQ(apply(ChangeType::item, json::Value(7), Modifier::add), 1);
  EXPECT_EQ(life.items, (game::LocalStoryData::ItemSet{"map", "ring", "7"}));
  EXPECT_EQ(apply(ChangeType::item, json::Value("map"), Modifier::remove), 1);
  // Removing an item the house does not own leaves the set alone but still saves. The set modifier
  // on the next line behaves the same way: "hat" is not added.
  EXPECT_EQ(apply(ChangeType::item, json::Value("hat"), Modifier::remove), 1);
  EXPECT_EQ(apply(ChangeType::item, json::Value("hat"), Modifier::set), 1);
  EXPECT_EQ(life.items, (game::LocalStoryData::ItemSet{"ring", "7"}));
  // JSON arrays compare in order, so this also fixes the order in the file: "ring" before "7" is
  // the order of adding, not the sorted one.
  EXPECT_EQ(SavedHouse().at("localStoryData").at("items"), boost::json::parse(R"(["ring","7"])"));

  // Giving the job already held is the one readable change here that skips the save.
  EXPECT_EQ(apply(ChangeType::job, json::Value("Officer"), Modifier::set), 0);
  EXPECT_EQ(apply(ChangeType::job, json::Value("Chef"), Modifier::remove), 1)
      << "the modifier is not consulted";
  EXPECT_EQ(life.job, "Chef");
  EXPECT_EQ(SavedHouse().at("localStoryData").at("job"), "Chef");
  EXPECT_TRUE(log_.Lines().empty());

  // A boolean item and a null job cannot be read as text. Both are dropped without a save and
  // leave one log line each, which gives the two lines counted below.
  EXPECT_EQ(apply(ChangeType::item, json::Value(true), Modifier::add), 0);
  EXPECT_EQ(apply(ChangeType::job, json::Value(), Modifier::set), 0);
  EXPECT_EQ(life.job, "Chef");
  EXPECT_EQ(log_.Lines().size(), 2u);
}

TEST_F(ChoiceResultTest, APickAppliesTheFirstResultWhoseConditionsAllHold) {
  Attributes()[A::hp] = 80;
  Attributes()[A::karma] = 0;
  Attributes()[A::h] = 60;
  auto choice = General(12);
  // With hp at 80 this result holds. Its two changes to h net to 5 - 3 = 2, so h goes from 60 to
  // 62, while the item and job changes add nothing to the totals.
  ChoiceResult second = Result({Cond(CondType::hp, json::Value(50))},
                               {Change(ChangeType::h, json::Value(5)),
                                Change(ChangeType::h, json::Value(3), Modifier::remove),
                                Change(ChangeType::item, json::Value("ring")),
                                Change(ChangeType::job, json::Value("Chef"), Modifier::set)},
                               "Two");
  second.popUpAudio = "yay";
  second.popupIcons = {game::ChoiceResultsPopupIconData(A::h, 2, true)};
  second.showCharacterID0 = 4;
  second.albumPhotoId0 = 15;
  // The results are tried in order. The first needs karma above 10 and finds 0, so it fails
  // although its hp condition holds; the third has no conditions and would apply, but the second
  // is met before it.
  choice->results = {
      Result({Cond(CondType::hp, json::Value(50)), Cond(CondType::karma, json::Value(10))},
             {Change(ChangeType::w, json::Value(100))}, "One"),
      second, Result({}, {Change(ChangeType::w, json::Value(1))}, "Three")};
  // The number is already listed, so the pick shows that a repeated choice is recorded again and
  // not merged.
  House().selectedChoices = {12};
  manager_->choicesShownInLastAge = {choice};

  const int steps = files_.StepCount();
  const auto result = manager_->ChooseChoice(*choice);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->changes, (ChoiceManager::AttributeChanges{{A::h, 2}}));
  EXPECT_EQ(manager_->changesChooice, result->changes);
  EXPECT_EQ(result->popUpText, "Two");
  EXPECT_EQ(result->popUpAudio, "yay");
  ASSERT_EQ(result->popupIcons.size(), 1u);
  EXPECT_EQ(result->popupIcons[0].value, 2);
  EXPECT_EQ(result->showCharacterID0, 4);
  EXPECT_EQ(result->albumPhotoId0, 15);
  EXPECT_EQ(Attributes()[A::h], 62);
  // Both other results would have moved w: the first to 150, the third to 51.
  EXPECT_EQ(Attributes()[A::w], 50) << "the first result does not apply";
  EXPECT_EQ(House().selectedChoices, (std::vector<int>{12, 12})) << "appended again";
  EXPECT_TRUE(manager_->choicesShownInLastAge.empty());
  // Asks just whether something was written, because this pick makes several changes and their
  // saves can overlap, which makes an exact count unreliable.
  ASSERT_TRUE(SavedSince(steps));
  const boost::json::value saved = SavedHouse();
  EXPECT_EQ(saved.at("selectedChoices"), boost::json::parse("[12,12]"));
  EXPECT_EQ(saved.at("localStoryData").at("attributes").at("h"), 62);
  EXPECT_EQ(saved.at("localStoryData").at("job"), "Chef");

  // The next pick starts the totals again.
  ASSERT_TRUE(manager_->ChooseChoice(*General(13)));
  // Holds the 1 of this pick alone; totals carried over from the pick before would give 2 + 1 = 3.
  EXPECT_EQ(manager_->changesChooice, (ChoiceManager::AttributeChanges{{A::h, 1}}));
}

TEST_F(ChoiceResultTest, APickWithoutAHoldingResultIsRecordedAndChangesNothingElse) {
  Attributes()[A::hp] = 60;
  Attributes()[A::karma] = 5;
  auto choice = General(20);
  choice->can_occur_again = false;
  // hp 60 passes the first condition but karma 5 is not above 10, and one failing condition is
  // enough to reject the result.
  choice->results = {
      Result({Cond(CondType::hp, json::Value(50)), Cond(CondType::karma, json::Value(10))},
             {Change(ChangeType::h, json::Value(3))})};
  // Checked before the pick, so that the refusal at the end can be put down to the pick itself.
  ASSERT_TRUE(manager_->CanChoiceOccur(*choice));
  manager_->choicesShownInLastAge = {choice};
  const auto before = Attributes();
  const int steps = files_.StepCount();

  EXPECT_FALSE(manager_->ChooseChoice(*choice));
  EXPECT_EQ(House().selectedChoices, (std::vector<int>{20}));
  EXPECT_EQ(Attributes(), before);
  EXPECT_EQ(manager_->choicesShownInLastAge.size(), 1u);
  // The pick is recorded in memory alone at this point; without an applied result nothing triggers
  // a save, and the shown choices stay in place as well.
  EXPECT_FALSE(SavedSince(steps));
  EXPECT_FALSE(manager_->CanChoiceOccur(*choice)) << "not offered again in this life";
}

TEST_F(ChoiceResultTest, ARewardedStoryPickIsListedAsPickedWithTheMark) {
  auto story = Story(7, true);
  manager_->ChooseChoice(*story);
  EXPECT_EQ(House().selectedStoryChoices, (std::vector<int>{7}));
  EXPECT_EQ(House().selectedStoryChoicesManualRewarded, (std::vector<int>{7}));
  EXPECT_TRUE(House().selectedChoices.empty());

  // The mark is read at the moment of the pick: the second pick lengthens the list of picks but
  // not the list of rewarded ones.
  story->rewarded = false;  // as a later draw clears it
  manager_->ChooseChoice(*story);
  EXPECT_EQ(House().selectedStoryChoices, (std::vector<int>{7, 7}));
  EXPECT_EQ(House().selectedStoryChoicesManualRewarded, (std::vector<int>{7}));
}

// Authored amounts at the ends of an int: the amounts of one result are summed within it.
TEST_F(ChoiceResultTest, AuthoredAmountsAtTheEndsOfAnIntAddUpWithinIt) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  Attributes()[A::w] = 0;
  Attributes()[A::karma] = 0;
  // Adding the largest int twice would overflow. The running total stops at the limit instead, and
  // so does the attribute: 0 + kMax + kMax stays kMax, and likewise kMin for karma.
  House().localStoryData.customChanges = {Result(
      {},
      {Change(ChangeType::w, json::Value(kMax)), Change(ChangeType::w, json::Value(kMax)),
       Change(ChangeType::karma, json::Value(kMin)), Change(ChangeType::karma, json::Value(kMin))},
      "Edges")};
  const auto results = manager_->ApplyCustomEvents();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].changes, (ChoiceManager::AttributeChanges{{A::w, kMax}, {A::karma, kMin}}));
  EXPECT_EQ(Attributes()[A::w], kMax);
  EXPECT_EQ(Attributes()[A::karma], kMin);
}

TEST_F(ChoiceResultTest, CustomEventsApplyOnceWhenTheirConditionsHold) {
  Attributes()[A::hp] = 60;
  Attributes()[A::karma] = 0;
  Attributes()[A::h] = 50;
  House().localStoryData.customChanges = {
      Result({Cond(CondType::hp, json::Value(50))},
             {Change(ChangeType::h, json::Value(4)), Change(ChangeType::karma, json::Value(2)),
              Change(ChangeType::h, json::Value(1))},
             "First"),
      Result({Cond(CondType::rd, json::Value(-1))}, {Change(ChangeType::h, json::Value(9))}),
      Result({}, {Change(ChangeType::item, json::Value("medal"))}, "Third")};

  const int steps = files_.StepCount();
  const auto results = manager_->ApplyCustomEvents();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].popUpText, "First");
  // The two changes to h are summed into one entry, 4 + 1 = 5.
  EXPECT_EQ(results[0].changes, (ChoiceManager::AttributeChanges{{A::h, 5}, {A::karma, 2}}));
  EXPECT_EQ(results[1].popUpText, "Third");
  // An event that just hands out an item is still returned, so its text can be shown, but with no
  // attribute amounts.
  EXPECT_TRUE(results[1].changes.empty());
  EXPECT_EQ(Attributes()[A::h], 55);
  // Events are remembered by their position in the list. Position 1 did not hold and is therefore
  // absent.
  EXPECT_EQ(manager_->appliedCustomChanges, (std::vector<int>{0, 2}));
  EXPECT_TRUE(SavedSince(steps));
  EXPECT_EQ(SavedHouse().at("localStoryData").at("items").as_array().back(), "medal");
  EXPECT_TRUE(manager_->ApplyCustomEvents().empty());

  // Positions count as applied in every house.
  game::HouseData& other = game::HousesSaveData::DataContainer().Houses().at(4);
  // The other house gets the same list and an hp that meets the first event, yet positions 0 and 2
  // are still remembered: Init does not clear them.
  other.localStoryData.customChanges = House().localStoryData.customChanges;
  other.localStoryData.attributes[A::hp] = 90;
  manager_->Init(other);
  EXPECT_TRUE(manager_->ApplyCustomEvents().empty());
}

// Every house plays lives of the authored content: each draw fills its four slots and nothing
// in the content is reported as unreadable.
class AuthoredContentTest : public ChoiceTest {
 protected:
  // The content has to be in place before the data manager is added, because its start-up is what
  // reads it.
  AuthoredContentTest() {
    for (const char* name : {"stories_en", "choices_en"}) {
      SetContent(name, storytest::ReadSourceFile(std::string(VANTORA_ASSETS_DIR) +
                                                 "/StreamingAssets/" + name + ".json"));
    }
    AddDataManager();
    EXPECT_TRUE(RunUntilReady());
  }
};

TEST_F(AuthoredContentTest, EveryTurnOfEveryHouseDrawsFourChoicesWithoutContentErrors) {
  const auto lines = log_.Lines().size();
  for (game::HouseData& house : game::HousesSaveData::DataContainer().Houses()) {
    manager_->Init(house);
    game::LocalStoryData& life = house.localStoryData;
    // Twice the turns of a life, so that the loop runs past the end of the first life and into a
    // restarted one.
    for (int turn = 0; turn < 2 * life.totalTurn; ++turn) {
      if (life.remainingTurn == 0 || life.attributes[A::hp] == 0) {
        game::HouseData fresh(house.houseIndex, house.storyID,
                              game::DataManagerNEW::DictStoryDatas().at(house.storyID));
        // The fresh life takes over the story choices of the old one, so what the engine noted in
        // them outlasts the restart.
        fresh.localStoryData.storyChoices = life.storyChoices;
        house = std::move(fresh);  // in place, as a restart does
      }
      // Turns 2, 5, 8 and so on pass true, which mixes both kinds of draw into the same life.
      ChoiceManager::ChoiceSlots* slots = manager_->GetChoices(turn % 3 == 2);
      ASSERT_TRUE(slots);
      for (const auto& choice : *slots) ASSERT_TRUE(choice) << "house " << house.houseIndex;
      manager_->ChooseChoice(*(*slots)[turn % 4]);
      // The turn is counted down here by the test; the check at the top of the loop relies on it
      // to end a life.
      --life.remainingTurn;
    }
  }
  Settle();
  // The message is built just on failure, when there is at least one new line, so back() is not
  // reached on an empty log.
  EXPECT_EQ(log_.Lines().size(), lines) << log_.Lines().back();
}

}  // namespace
}  // namespace choicetest

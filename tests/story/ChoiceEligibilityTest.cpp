// The choice engine's binding to a house, its condition test and whether a choice may be offered.
#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>

#include "tests/story/ChoiceTestSupport.h"

namespace choicetest {
namespace {

// The house holds two items, one of them named by a digit, has one general pick and carries an rd
// attribute. With rd present, a condition on it that fails does so because of its code and not
// because the attribute is missing.
class ChoiceEligibilityTest : public ChoiceTest {
 protected:
  ChoiceEligibilityTest() {
    house_.localStoryData.items = {"key", "7"};
    house_.localStoryData.attributes[A::rd] = 0;
    house_.selectedChoices = {3};
    Bind();
  }
};

// One row of the condition table: the condition's three parts, whether it should hold, and whether
// its value should be reported as unreadable.
struct ConditionCase {
  CondType type;
  json::Value value;
  Comparer comparer;
  bool holds;
  bool logged = false;  // a value that cannot be read as needed
};

TEST_F(ChoiceEligibilityTest, ConditionsHoldByTheirCodeAndComparer) {
  const Comparer eq = Comparer::EQUAL_TO, ne = Comparer::NOT_EQUAL_TO, gt = Comparer::GREATER_THAN,
                 lt = Comparer::LESS_THAN;
  const Comparer other = static_cast<Comparer>(7);  // read from a file as a number
  // Numeric codes use all comparers. For items, the job and picks, only EQUAL_TO asks for a match;
  // every other comparer, even GREATER_THAN, asks for its absence, so "map" with gt holds. A value
  // that cannot be read never holds, not even with NOT_EQUAL_TO, and 5000000000 is refused because
  // it does not fit a 32-bit int.
  const std::vector<ConditionCase> cases{
      // Attributes: hp is 60.
      {CondType::hp, json::Value(60), eq, true},
      {CondType::hp, json::Value(61), eq, false},
      {CondType::hp, json::Value(61), ne, true},
      {CondType::hp, json::Value(60), ne, false},
      {CondType::hp, json::Value(59), gt, true},
      {CondType::hp, json::Value(60), gt, false},
      {CondType::hp, json::Value(61), lt, true},
      {CondType::hp, json::Value(60), lt, false},
      {CondType::hp, json::Value(61), other, true},  // any other comparer: less than
      {CondType::age, json::Value(29), gt, true},
      {CondType::b, json::Value(10), eq, true},
      {CondType::m, json::Value(20), eq, true},
      {CondType::a, json::Value(30), eq, true},
      {CondType::w, json::Value(50), eq, true},
      {CondType::h, json::Value(60), eq, true},
      {CondType::c, json::Value(40), eq, true},
      {CondType::karma, json::Value(-1000), gt, true},
      {CondType::karma, json::Value(4), lt, false},
      // Tokens: a text of digits, a number without a fraction; anything else is logged.
      {CondType::hp, json::Value("60"), eq, true},
      {CondType::karma, json::Value("-5"), gt, true},
      {CondType::hp, json::Value(60.0), eq, true},
      {CondType::hp, json::Value(59.5), gt, false, true},
      {CondType::hp, json::Value("6O"), ne, false, true},
      {CondType::hp, json::Value(" 60"), eq, false, true},
      {CondType::hp, json::Value(true), eq, false, true},
      {CondType::hp, json::Value(), ne, false, true},
      {CondType::hp, json::Value(5000000000), lt, false, true},
      // Items: "key" and "7" are held.
      {CondType::item, json::Value("key"), eq, true},
      {CondType::item, json::Value("Key"), eq, false},
      {CondType::item, json::Value(7), eq, true},  // a number names the item of its text
      {CondType::item, json::Value("key"), ne, false},
      {CondType::item, json::Value("map"), ne, true},
      {CondType::item, json::Value("map"), gt, true},
      {CondType::item, json::Value("key"), lt, false},
      {CondType::item, json::Value(false), ne, false, true},
      // Job: "Officer".
      {CondType::job, json::Value("Officer"), eq, true},
      {CondType::job, json::Value("officer"), eq, false},
      {CondType::job, json::Value("Chef"), ne, true},
      {CondType::job, json::Value("Officer"), gt, false},
      {CondType::job, json::Value("Chef"), lt, true},
      // Picks of the general pool: 3.
      {CondType::choice_selected, json::Value(3), eq, true},
      {CondType::choice_selected, json::Value("3"), eq, true},
      {CondType::choice_selected, json::Value(4), eq, false},
      {CondType::choice_selected, json::Value(3), ne, false},
      {CondType::choice_selected, json::Value(4), gt, true},
      {CondType::choice_selected, json::Value(3.5), eq, false, true},
      // The hidden variable is 0 while the house has none.
      {CondType::hidden_variable, json::Value(-1), gt, true},
      {CondType::hidden_variable, json::Value(0), eq, true},
      {CondType::hidden_variable, json::Value(0), lt, false},
      // Codes that never hold, even where the house has the attribute (rd is 0 here).
      {CondType::rd, json::Value(0), eq, false},
      {CondType::rd, json::Value(-1), gt, false},
      {CondType::rm, json::Value(0), ne, false},
      {CondType::rp, json::Value(1), lt, false},
      {CondType::rc, json::Value(0), eq, false},
      // An attribute the story does not list holds with no comparer.
      {CondType::child_age, json::Value(0), eq, false},
      {CondType::child_age, json::Value(0), ne, false},
      {CondType::child_age, json::Value(-1), gt, false},
      {CondType::child_age, json::Value(1), lt, false},
      {static_cast<CondType>(55), json::Value(0), ne, false},
  };
  for (const ConditionCase& c : cases) {
    // The log is shared by all rows, so each row counts only the lines added after this point.
    const auto lines = log_.Lines().size();
    const ChoiceCondition condition(c.type, c.value, c.comparer);
    const std::string name = "type " + std::to_string(static_cast<int>(c.type)) + " value " +
                             boost::json::serialize(c.value) + " comparer " +
                             std::to_string(static_cast<int>(c.comparer));
    EXPECT_EQ(manager_->IsConditionMet(condition), c.holds) << name;
    // The second entry point also takes a choice, and must give the same answer as the first for
    // every row.
    EXPECT_EQ(manager_->IsConditionMet2(condition, *General(1)), c.holds) << name;
    // Both calls above read the value, so an unreadable one is logged twice, once by each.
    EXPECT_EQ(log_.Lines().size() - lines, c.logged ? 2u : 0u) << name;
  }
}

TEST_F(ChoiceEligibilityTest, TheAgeRangeHoldsBothEnds) {
  auto choice = General(1);
  choice->age_range = {10, 20};
  for (const auto& [age, eligible] :
       std::vector<std::pair<int, bool>>{{9, false}, {10, true}, {20, true}, {21, false}}) {
    // The age changes in the bound house without a new Init, so the test must read the house's
    // current attributes each time.
    house_.localStoryData.attributes[A::age] = age;
    EXPECT_EQ(manager_->CanChoiceOccur(*choice), eligible) << age;
  }
}

// Both choices carry the number 5 on purpose: a pick of one must not block the other, so the
// number alone does not tell which choice was picked.
TEST_F(ChoiceEligibilityTest, AChoiceThatCannotComeAgainIsGoneOncePickedInItsOwnPool) {
  auto general = General(5);
  auto story = Story(5);
  general->can_occur_again = story->can_occur_again = false;
  EXPECT_TRUE(manager_->CanChoiceOccur(*general));
  house_.selectedChoices.push_back(5);
  EXPECT_FALSE(manager_->CanChoiceOccur(*general));
  EXPECT_TRUE(manager_->CanChoiceOccur(*story)) << "story picks are listed apart";
  house_.selectedStoryChoices.push_back(5);
  house_.selectedChoices.clear();
  EXPECT_FALSE(manager_->CanChoiceOccur(*story));
  EXPECT_TRUE(manager_->CanChoiceOccur(*general));
  // With the flag set, the same history that blocked the choice above no longer matters.
  general->can_occur_again = true;
  house_.selectedChoices.push_back(5);
  EXPECT_TRUE(manager_->CanChoiceOccur(*general));
}

// The two levels combine differently. Within a result one holding condition is enough, while the
// choice's own conditions must all hold.
TEST_F(ChoiceEligibilityTest, OneHoldingConditionOfAResultIsEnoughToOfferTheChoice) {
  auto choice = General(1);
  EXPECT_TRUE(manager_->CanChoiceOccur(*choice)) << "no conditions anywhere";

  // hp 60, karma 5: offered, though a pick applies nothing.
  choice->results = {
      Result({Cond(CondType::hp, json::Value(50)), Cond(CondType::karma, json::Value(10))},
             {Change(ChangeType::h, json::Value(3))})};
  EXPECT_TRUE(manager_->CanChoiceOccur(*choice));
  // A result without conditions counts as open, so adding one cannot take the offer away.
  choice->results.push_back(Result({}, {}));
  EXPECT_TRUE(manager_->CanChoiceOccur(*choice));

  // The house's rd is 0, which is above -1, so an ordinary attribute would hold here. As the only
  // condition of the only result, it leaves nothing to offer.
  choice->results = {Result({Cond(CondType::rd, json::Value(-1))}, {})};
  EXPECT_FALSE(manager_->CanChoiceOccur(*choice)) << "rd never counts as holding";
  // No results differs from a result without conditions: the first blocks the choice, the second
  // allows it.
  choice->results.clear();
  EXPECT_FALSE(manager_->CanChoiceOccur(*choice)) << "no results";

  choice->results = {Result({}, {})};
  // hp 60 passes the first condition but rd fails the second, and the open result cannot make up
  // for that.
  choice->conditions = {Cond(CondType::hp, json::Value(10)), Cond(CondType::rd, json::Value(-1))};
  EXPECT_FALSE(manager_->CanChoiceOccur(*choice)) << "every condition of the choice must hold";
  choice->conditions = {Cond(CondType::hp, json::Value(10)),
                        Cond(CondType::item, json::Value("key"), Comparer::EQUAL_TO)};
  EXPECT_TRUE(manager_->CanChoiceOccur(*choice));
  // A condition that merely fails is an ordinary outcome; only unreadable data is logged.
  EXPECT_TRUE(log_.Lines().empty());
}

// Broken data must neither throw nor let the choice through. Each of the two faults, a range with
// one end and a house without an age, adds one log line.
TEST_F(ChoiceEligibilityTest, AChoiceThatCannotBeTestedIsNotOfferedAndLogged) {
  auto shortRange = General(1);
  shortRange->age_range = {10};
  EXPECT_FALSE(manager_->CanChoiceOccur(*shortRange));
  EXPECT_EQ(log_.Lines().size(), 1u);

  house_.localStoryData.attributes.erase(A::age);
  EXPECT_FALSE(manager_->CanChoiceOccur(*General(2)));
  EXPECT_EQ(log_.Lines().size(), 2u);
}

// Init tells houses apart by their index, the first constructor argument, and not by the address
// of the record.
TEST_F(ChoiceEligibilityTest,
       BindingGivesTheHouseItsStorysOwnChoicesAndForgetsOnlyForAnotherHouse) {
  SetPool(6);
  game::StoryData::StoryChoiceList storyChoices{Story(1), Story(2)};
  SetStoryChoices(storyChoices);
  game::HouseData other(4, kStory, game::DataManagerNEW::DictStoryDatas()[kStory]);

  manager_->Init(other);
  EXPECT_EQ(manager_->houseData, &other);
  // The lists compare shared pointers, so equality means the very same records. A change made to a
  // story choice through one house is therefore seen by every house of that story.
  EXPECT_EQ(other.localStoryData.storyChoices, storyChoices) << "the content's own records";
  ASSERT_TRUE(manager_->GetChoices(false));
  const std::size_t shown = manager_->choicesShownInLastAge.size();
  // The random draw is not scripted here and may give one of the four slots to a story choice.
  // Those are listed apart, so at least three general ones remain.
  EXPECT_GE(shown, 3u);

  // A copy has the same index, so Init changes nothing: the manager goes on pointing at the first
  // record and keeps its memory of shown choices.
  game::HouseData sameIndex = other;
  manager_->Init(sameIndex);
  EXPECT_EQ(manager_->houseData, &other) << "the bound record stays";
  EXPECT_EQ(manager_->choicesShownInLastAge.size(), shown);

  // A different index rebinds and empties the shown list; otherwise choices seen in one house
  // would be held back in another.
  manager_->Init(house_);
  EXPECT_EQ(manager_->houseData, &house_);
  EXPECT_TRUE(manager_->choicesShownInLastAge.empty());
}

// Story 42 is not in the content. The house brings a story choice of its own, which shows that
// binding replaces the list with an empty one instead of leaving the old entry, and logs one line.
TEST_F(ChoiceEligibilityTest, AHouseWhoseStoryTheContentLacksHasNoStoryChoices) {
  game::HouseData lost(7, 42, game::StoryData());
  lost.localStoryData.storyChoices = {Story(1)};
  manager_->Init(lost);
  EXPECT_TRUE(lost.localStoryData.storyChoices.empty());
  EXPECT_EQ(log_.Lines().size(), 1u);
}

// Uses the base fixture because the derived one binds a house in its constructor. The pool is
// filled first, since GetChoices answers a missing pool with null, and the exception must come
// from the missing house.
TEST_F(ChoiceTest, AskingBeforeAHouseIsBoundFailsClearly) {
  SetPool(4);
  EXPECT_THROW(manager_->CanChoiceOccur(*General(1)), std::logic_error);
  EXPECT_THROW(manager_->GetChoices(false), std::logic_error);
  EXPECT_THROW(manager_->ChooseChoice(*General(1)), std::logic_error);
}

}  // namespace
}  // namespace choicetest

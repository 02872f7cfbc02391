// Drawing a turn's four choices, the refresh, the redraw of discarded slots and the record of
// the shown slots in the house.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "json/Serializer.h"
#include "tests/story/ChoiceTestSupport.h"

namespace choicetest {
namespace {

using Discarded = ChoiceManager::DiscardedSlots;
using game::SelectedChoicesForDelete;

// Binds the house at construction and turns each draw into the numbers of its four slots, so a
// test reads as one list: "3" is a general choice, "s1" a story choice and "-" an empty slot.
class ChoiceDrawTest : public ChoiceTest {
 protected:
  ChoiceDrawTest() { Bind(); }

  // A null result becomes an empty list, so a draw that yields nothing fails the comparison
  // instead of crashing. Tests that expect null call the manager directly.
  Strings Draw(bool refresh = false) {
    ChoiceManager::ChoiceSlots* slots = manager_->GetChoices(refresh);
    EXPECT_EQ(slots, &manager_->selectedChoicesShared) << "every draw returns the same array";
    return slots ? Numbers(*slots) : Strings{};
  }
  Strings Redraw(const Discarded& discarded) {
    ChoiceManager::ChoiceSlots* slots = manager_->GetNew2Choices(discarded);
    EXPECT_EQ(slots, &manager_->selectedChoicesShared);
    return slots ? Numbers(*slots) : Strings{};
  }
  // Builds the discard list from pairs of slot and choice number. At most one slot is marked as
  // holding a story choice; the default of -1 matches no real slot, so then all are general.
  static Discarded Discard(std::vector<std::pair<int, int>> slotsAndNumbers, int storySlot = -1) {
    Discarded discarded;
    for (const auto& [slot, number] : slotsAndNumbers) {
      discarded.emplace_back(slot, SelectedChoicesForDelete(slot, number, slot == storySlot));
    }
    return discarded;
  }
  // A number left in the script means the code drew fewer random values than the test laid out,
  // even if the shown choices happen to match.
  void ExpectScriptPlayed() {
    EXPECT_TRUE(random_->values.empty() && random_->ranges.empty()) << "random draws in order";
  }
};

TEST_F(ChoiceDrawTest, WithoutStoryChoicesTheFirstFourAcceptableOfTheShuffledPoolAreShown) {
  SetPool({General(1, true), General(2, true), General(3, true), General(4), General(5), General(6),
           General(7)});
  // Keys order the pool 6, 1, 2, 3, 4, 5 (a tie keeps its order), 7; no draw for a story slot.
  random_->values = {0.1, 0.2, 0.3, 0.5, 0.5, 0.0, 1.0};
  // The walk takes 6, then the rewarded 1 and 2, which reach the limit of two. It skips the
  // rewarded 3 and ends with 4.
  EXPECT_EQ(Draw(), (Strings{"6", "1", "2", "4"})) << "a third rewarded choice is passed over";
  ExpectScriptPlayed();
  EXPECT_EQ(Recorded(), (Strings{"6", "1", "2", "4"}));
  EXPECT_EQ(manager_->selectedChoicesNumber, (std::vector<int>{6, 1, 2, 4}));
  EXPECT_EQ(manager_->choicesShownInLastAge.size(), 4u);
  EXPECT_TRUE(manager_->poolClassicChoice.empty() && manager_->poolStoryChoice.empty());
}

TEST_F(ChoiceDrawTest, AStorySlotNeedsTheRandomRealAtLeastAtTheThreshold) {
  SetPool(6);
  SetStoryChoices({Story(1)});
  struct Case {
    double r;
    bool story;
    Strings shown;
  };
  // The nearest float under 0.2f, so the second case fails the threshold by the smallest float
  // step. The first case needs care too: 0.2 as a double lies slightly below 0.2f, and must still
  // pass.
  const double belowThreshold = std::nextafter(0.2f, 0.0f);
  for (const Case& c : std::vector<Case>{{0.2, true, {"1", "2", "s1", "3"}},
                                         {belowThreshold, false, {"1", "2", "3", "4"}},
                                         {1.0, true, {"1", "2", "s1", "3"}},
                                         {0.0, false, {"1", "2", "3", "4"}}}) {
    // Six keys for the pool, r, then four keys for the story pool and its position 2.
    Script(6, {c.r});
    // A position is scripted only when a story slot is expected; in the other cases it would stay
    // unused and ExpectScriptPlayed would fail.
    if (c.story) random_->ranges = {2};
    EXPECT_EQ(Draw(), c.shown) << c.r;
    ExpectScriptPlayed();
    EXPECT_EQ(Recorded(), c.shown);
  }
  // Two of the four cases showed s1, and the list keeps an entry for each showing, also when it is
  // the same choice.
  EXPECT_EQ(manager_->choicesShownInLastAge2.size(), 2u);
}

// The limit of two covers story and general choices together. With s7 rewarded, 1 fills the limit
// and 2 is skipped; once s7 has lost its mark, both 1 and 2 fit.
TEST_F(ChoiceDrawTest, ARewardedStoryChoiceCountsTowardsTheLimitUnlessItWasPickedWithTheMark) {
  SetPool({General(1, true), General(2, true), General(3), General(4), General(5)});
  auto story = Story(7, true);
  SetStoryChoices({story});
  random_->ranges = {0};
  EXPECT_EQ(Draw(), (Strings{"s7", "1", "3", "4"})) << "one general rewarded joins it";
  EXPECT_TRUE(story->rewarded);

  house_.selectedStoryChoicesManualRewarded = {7};
  random_->ranges = {0};
  EXPECT_EQ(Draw(), (Strings{"s7", "1", "2", "3"}));
  EXPECT_FALSE(story->rewarded) << "the content's own record loses the mark";

  // This second house has no manual picks listed. The mark stays off because both houses share the
  // content's story record, and the earlier draw changed that record itself.
  game::HouseData other(5, kStory, game::DataManagerNEW::DictStoryDatas()[kStory]);
  manager_->Init(other);
  random_->ranges = {0};
  EXPECT_EQ(Draw(), (Strings{"s7", "1", "2", "3"}));
  EXPECT_FALSE(story->rewarded) << "and stays without it in every house";
}

TEST_F(ChoiceDrawTest, PassesOverRewardedChoicesUntilNothingElseIsLeft) {
  SetPool({General(1, true), General(2, true), General(3, true), General(4, true), General(5)});
  // The strict walk takes 1 and 2, skips 3 and 4 and takes 5, which leaves one slot open. Only
  // then does a further pass ignore the limit and take 3, the first one skipped.
  EXPECT_EQ(Draw(), (Strings{"1", "2", "5", "3"}));

  // Beside a story choice the walk runs out at the last position; the relaxed passes fill it.
  SetPool({General(1, true), General(2, true), General(3, true), General(4, true)});
  SetStoryChoices({Story(1)});
  random_->ranges = {1};
  EXPECT_EQ(Draw(), (Strings{"1", "s1", "2", "3"}));
}

TEST_F(ChoiceDrawTest, ARefreshLeavesOutWhatWasShownSinceTheLastPickWhileMoreThanFourRemain) {
  SetPool(5);
  EXPECT_EQ(Draw(), (Strings{"1", "2", "3", "4"}));
  // Choices 1 to 4 were shown and the pool has five. Removing 4 brings it down to four, so the
  // removal stops there and 1 to 3 come up again.
  EXPECT_EQ(Draw(true), (Strings{"1", "2", "3", "5"})) << "only the one shown last leaves";
  EXPECT_EQ(Draw(), (Strings{"1", "2", "3", "4"})) << "the turn's draw does not look back";

  SetPool(10);
  manager_->choicesShownInLastAge.clear();
  EXPECT_EQ(Draw(), (Strings{"1", "2", "3", "4"}));
  // With ten in the pool all four shown ones can leave, which still keeps six to draw from.
  EXPECT_EQ(Draw(true), (Strings{"5", "6", "7", "8"}));

  ChoiceManager::ChoiceList pool{General(1), General(2), General(3),
                                 General(4), General(5), General(6)};
  const ChoiceManager::ChoiceList shown{pool[0], General(2), pool[1], pool[5]};
  // Walking the shown list from its end removes 6 and then 2. That leaves four, so 1 stays
  // although it was shown as well.
  ChoiceManager::RemoveLastShownChoices(pool, shown);
  EXPECT_EQ(Numbers({pool[0], pool[1], pool[2], pool[3]}), (Strings{"1", "3", "4", "5"}))
      << "the same records leave, latest first, down to four";
  EXPECT_EQ(pool.size(), 4u);
}

TEST_F(ChoiceDrawTest, ARedrawReplacesOnlyTheDiscardedSlotsWithChoicesNotShownInTheTurn) {
  SetPool(10);
  EXPECT_EQ(Draw(), (Strings{"1", "2", "3", "4"}));
  (*house_.lastShownChoiceData)[0] = game::LastChoiceData(false, 99);
  EXPECT_EQ(Redraw(Discard({{1, 2}, {3, 4}})), (Strings{"1", "5", "3", "6"}));
  // The planted record s99 survives because a redraw writes records only for the slots it refills;
  // slot 0 still shows choice 1.
  EXPECT_EQ(Recorded(), (Strings{"s99", "5", "3", "6"})) << "kept slots keep their records";

  EXPECT_EQ(Draw(true), (Strings{"7", "8", "9", "10"}));
  // The discards are listed as slot 2 and then slot 0, yet slot 0 receives 1 and slot 2 receives
  // 2: slots are refilled from left to right, whatever the order of the list.
  EXPECT_EQ(Redraw(Discard({{2, 9}, {0, 7}})), (Strings{"1", "8", "2", "10"}))
      << "every unshown choice went first; then the relaxed passes take shown ones";
}

TEST_F(ChoiceDrawTest, ARedrawKeepsTheRewardedLimitWithTheKeptSlots) {
  SetPool({General(1, true), General(2, true), General(3), General(4), General(5), General(6, true),
           General(7)});
  EXPECT_EQ(Draw(), (Strings{"1", "2", "3", "4"}));
  // The kept 1 and 2 already use up the limit of two, so the redraw takes 5, skips the rewarded 6
  // and takes 7.
  EXPECT_EQ(Redraw(Discard({{2, 3}, {3, 4}})), (Strings{"1", "2", "5", "7"}));
}

TEST_F(ChoiceDrawTest, ADiscardedStoryChoiceIsReplacedByOneNotShownSinceTheStart) {
  SetPool(6);
  SetStoryChoices({Story(1), Story(2, true)});
  random_->ranges = {1};
  EXPECT_EQ(Draw(), (Strings{"1", "s1", "2", "3"}));

  // Only a discard marked as a story slot looks for another story choice. s1 has been shown, which
  // leaves s2.
  EXPECT_EQ(Redraw(Discard({{1, 1}}, 1)), (Strings{"1", "s2", "2", "3"}));
  EXPECT_EQ(Recorded(), (Strings{"1", "s2", "2", "3"}));
  EXPECT_EQ(Redraw(Discard({{1, 2}, {3, 3}}, 1)), (Strings{"1", "4", "2", "5"}))
      << "every story choice was shown: general ones take the slot";
}

TEST_F(ChoiceDrawTest, ARedrawCountsARewardedStoryReplacementTowardsTheLimit) {
  SetPool({General(1, true), General(2), General(3), General(4), General(5, true), General(6),
           General(7, true)});
  SetStoryChoices({Story(1), Story(2, true)});
  random_->ranges = {1};
  EXPECT_EQ(Draw(), (Strings{"1", "s1", "2", "3"}));
  // The kept 1 and the new s2 make two rewarded, so the general slots take 4, skip the rewarded 5
  // and take 6.
  EXPECT_EQ(Redraw(Discard({{1, 1}, {2, 2}, {3, 3}}, 1)), (Strings{"1", "s2", "4", "6"}));

  // Two rewarded kept beside a rewarded replacement: the count is past the limit already.
  SetPool({General(1, true), General(2, true), General(3), General(4, true), General(5)});
  game::HouseData other(5, kStory, game::DataManagerNEW::DictStoryDatas()[kStory]);
  manager_->Init(other);
  random_->ranges = {2};
  EXPECT_EQ(Draw(), (Strings{"1", "2", "s1", "3"}));
  manager_->choicesShownInLastAge2 = {Story(1)};  // s2 counts as not shown yet
  // Kept 1 and 2 plus s2 make three rewarded. The limit must therefore be tested as "two or more":
  // a test for exactly two would let the rewarded 4 in before 5.
  EXPECT_EQ(Redraw(Discard({{2, 1}, {3, 3}}, 2)), (Strings{"1", "2", "s2", "5"}));
}

TEST_F(ChoiceDrawTest, SlotsNoChoiceCanFillStayEmptyAndAreRecordedAsNull) {
  SetPool(4);
  EXPECT_EQ(Draw(), (Strings{"1", "2", "3", "4"}));

  // Another house, where only choice 9 can be offered: nothing of the last draw stays.
  auto late = General(9);
  late->age_range = {60, 100};
  SetPool({General(1), General(2), late});
  // The others end at age 40 and this house is 70, so only choice 9, open from 60 to 100, can be
  // offered.
  for (auto& choice : *game::DataManagerNEW::Choices()) {
    if (choice->choice_no != 9) choice->age_range = {0, 40};
  }
  game::HouseData old(6, kStory, game::DataManagerNEW::DictStoryDatas()[kStory]);
  old.localStoryData.attributes[A::age] = 70;
  manager_->Init(old);
  EXPECT_EQ(Numbers(*manager_->GetChoices(false)), (Strings{"9", "-", "-", "-"}));
  EXPECT_EQ(json::Serializer::Write(old.lastShownChoiceData),
            R"([{"isChoice":true,"choiceNo":9},null,null,null])");

  // Back in the first house nothing can be offered any more: the discarded slots empty.
  manager_->Init(house_);
  SetPool(4);
  EXPECT_EQ(Draw(), (Strings{"1", "2", "3", "4"}));
  house_.localStoryData.attributes[A::age] = 101;
  // Kept slots are not tested again: 1 and 3 stay although at age 101 they could no longer be
  // drawn.
  EXPECT_EQ(Redraw(Discard({{1, 2}, {3, 4}})), (Strings{"1", "-", "3", "-"}));
  EXPECT_EQ(Recorded(), (Strings{"1", "-", "3", "-"}));
}

TEST_F(ChoiceDrawTest, ShortOrMissingRecordsAreReplacedByFourSlots) {
  SetPool(4);
  house_.lastShownChoiceData = game::HouseData::ChoiceSlots{game::LastChoiceData(true, 8)};
  EXPECT_EQ(Draw(), (Strings{"1", "2", "3", "4"}));
  EXPECT_EQ(Recorded(), (Strings{"1", "2", "3", "4"}));
  house_.lastShownChoiceData.reset();
  // All four choices were shown, and 2, 3 and 4 are still in their slots, so slot 0 gets 1 back.
  EXPECT_EQ(Redraw(Discard({{0, 1}})), (Strings{"1", "2", "3", "4"}));
  // The missing list is rebuilt with four null records and only the refilled slot is written, so
  // the kept slots have no record here.
  EXPECT_EQ(Recorded(), (Strings{"1", "-", "-", "-"}));
}

TEST_F(ChoiceDrawTest, WithoutAGeneralPoolNothingIsDrawnAndNothingIsTouched) {
  SetPool(4);
  EXPECT_EQ(Draw(), (Strings{"1", "2", "3", "4"}));
  // Covers both a pool that does not exist and one that exists but is empty. Either way the result
  // is null, and the last slots and records stay as they were.
  for (bool present : {false, true}) {
    if (present) {
      SetPool(0);
    } else {
      game::DataManagerNEW::Choices().reset();
    }
    EXPECT_EQ(manager_->GetChoices(false), nullptr);
    EXPECT_EQ(manager_->GetNew2Choices(Discard({{0, 1}})), nullptr);
    EXPECT_EQ(Numbers(manager_->selectedChoicesShared), (Strings{"1", "2", "3", "4"}));
    EXPECT_EQ(Recorded(), (Strings{"1", "2", "3", "4"}));
  }
}

TEST_F(ChoiceDrawTest, ADiscardedPositionOutsideTheSlotsIsLoggedAndTheRedrawGoesOn) {
  SetPool(8);
  EXPECT_EQ(Draw(), (Strings{"1", "2", "3", "4"}));
  // Position 6 is beyond the last slot, 3. It costs one log line, while the valid discard of slot
  // 1 is still replaced by 5.
  EXPECT_EQ(Redraw(Discard({{1, 2}, {6, 0}})), (Strings{"1", "5", "3", "4"}));
  EXPECT_EQ(log_.Lines().size(), 1u);
}

// Guards against eligibility results that outlive their inputs: the history grows, empties and is
// rewritten, and the pool is exchanged as a whole and in one entry, with no new binding in
// between.
TEST_F(ChoiceDrawTest, TheDrawFollowsTheHistoryAndThePoolAsTheyChange) {
  auto once = [](int no) {
    auto choice = General(no);
    choice->can_occur_again = false;
    return choice;
  };
  SetPool({once(1), once(2), General(3), General(4), General(5), General(6)});
  house_.selectedChoices = {1};
  EXPECT_EQ(Draw(), (Strings{"2", "3", "4", "5"}));
  house_.selectedChoices.push_back(2);
  EXPECT_EQ(Draw(), (Strings{"3", "4", "5", "6"})) << "a pick added since";
  house_.selectedChoices.clear();
  EXPECT_EQ(Draw(), (Strings{"1", "2", "3", "4"})) << "a history cleared";
  house_.selectedChoices = {2};
  EXPECT_EQ(Draw(), (Strings{"1", "3", "4", "5"})) << "a history rewritten";

  // Another pool, and in it one entry replaced: each is tested afresh.
  auto young = General(8);
  young->age_range = {0, 10};
  SetPool({General(7), young, General(9), General(10), General(11)});
  EXPECT_EQ(Draw(), (Strings{"7", "9", "10", "11"}));
  (*game::DataManagerNEW::Choices())[0] = once(12);
  // The replaced entry sits at the same index as choice 7 did, but 12 is already picked and cannot
  // come again. With 8 too young, only three choices remain for four slots.
  house_.selectedChoices = {12};
  EXPECT_EQ(Draw(), (Strings{"9", "10", "11", "-"}));
}

TEST_F(ChoiceDrawTest, ALongShuffledPoolIsReadInKeyOrderToItsEnd) {
  // 200 choices, two to a key; only the two of the highest key are not rewarded, so the draw
  // takes two rewarded ones from the front and walks the whole order for the other two.
  constexpr int kCount = 200;
  std::vector<std::shared_ptr<ChoiceData>> pool;
  std::vector<double> keys;
  for (int i = 0; i < kCount; ++i) {
    // 37 and 100 share no factor, so the keys 0.00 to 0.99 each occur exactly twice, at i and at i
    // + 100.
    keys.push_back(static_cast<double>(i * 37 % (kCount / 2)) / (kCount / 2));
    // The bound lies between the two highest keys, 0.98 and 0.99, so rounding cannot change which
    // choices are rewarded.
    pool.push_back(General(i + 1, keys.back() < 0.985));
  }
  SetPool(pool);
  random_->values.assign(keys.begin(), keys.end());
  std::vector<int> order(kCount);
  std::iota(order.begin(), order.end(), 0);
  // The sort must be stable, as the pool's own order is for equal keys. Key 0.00 belongs to
  // choices 1 and 101 and key 0.99 to 28 and 128, so the expected draw is 1, 101, 28, 128.
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return keys[x] < keys[y]; });
  auto number = [&](int rank) { return std::to_string(order[static_cast<size_t>(rank)] + 1); };
  EXPECT_EQ(Draw(), (Strings{number(0), number(1), number(kCount - 2), number(kCount - 1)}));
  ExpectScriptPlayed();
}

}  // namespace
}  // namespace choicetest

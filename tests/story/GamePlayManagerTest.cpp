// The gameplay screen's rules one at a time, on the main scene with the authored content: how a
// life opens and resumes, the input blocker, empty slots and missing attributes, the result
// popup's timing, the end-of-life outcomes and follow-ups, and the boosters' own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/Prefs.h"
#include "json/Value.h"
#include "platform/ads/AdSdk.h"
#include "services/shop/ShopManager.h"
#include "story/data/CurrentGameDatas.h"
#include "story/data/DataManagerNEW.h"
#include "story/data/GameProggressSaveData.h"
#include "story/popups/PopupBoosterDiscardChoices.h"
#include "story/popups/PopupGameFinish.h"
#include "story/popups/PopupResult.h"
#include "tests/support/game/GameplayTest.h"
#include "town/MenuManagerNEW.h"
#include "town/PopupTutorial.h"

namespace gameplaytest {
namespace {

using A = game::EditorUtil::Attribute;
using game::DataManagerNEW;
using Panel = game::MenuManagerNEW::PanelType;

// Plays the gameplay screen through taps and back keys, then checks popups, bars, house data,
// preferences and the number of analytics events. Play opens a house and waits for its choices,
// and Top looks at the popup in front. ShowResult skips the pick and queues a hand-made result, so
// that a test sets the exact changes. Anything that unfolds over frames is reached through Advance
// or AdvanceUntil; a check placed before such a call sees what was done at once. House data is
// planted before the step that should read it.
class GamePlayManagerTest : public GameplayTest {
 protected:
  game::MenuManagerNEW& Menu() { return *game::MenuManagerNEW::instance(); }
  template <class T>
  T* Top() {
    engine::SceneObject* top = TopPopup();
    // Null both when no popup is open and when the one in front is of another kind, so a plain
    // truth check also tests the kind.
    return top ? top->GetComponent<T>() : nullptr;
  }
  // Opens `house` and waits until its choices can be picked.
  void Play(int house) {
    OpenHouse(house);
    // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
    ASSERT_TRUE(AdvanceUntil([this] { return ChoicesReady(); }, 10));
  }
  std::vector<std::string> ButtonTexts() {
    std::vector<std::string> texts;
    for (const auto& button : Gameplay().choiceButtons) {
      // A hidden button still gets an entry, so the index in the list stays the slot's index.
      texts.push_back(button->Owner().ActiveSelf() ? button->Text().Text() : "<hidden>");
    }
    return texts;
  }
  // Shows a result popup for `changes` as a pick would.
  game::PopupResult& ShowResult(std::map<A, int> changes, int albumPhoto = -1) {
    game::ChoiceManager::SelectionResultData data;
    data.changes = std::move(changes);
    data.popUpText = "It happened.";
    data.albumPhotoId0 = albumPhoto;
    game::PopupManager::instance()->ShowResultPopup(data,
                                                    game::PopupManager::PopupType::ChoiceResult,
                                                    Gameplay().dictStatItemsToFrontForPopupManager);
    // Gives the result popup in front, which need not be the one just queued if another was
    // already open. The calls that queue a second one therefore ignore what is returned.
    return *Top<game::PopupResult>();
  }
  // Each amount floating up from a bar is a child of that attribute's text object, so the child
  // count is the number of amounts now on show.
  size_t FloatingAmounts(A attribute) {
    return Gameplay().dictStatChangeAmountTexts.at(attribute)->ChildCount();
  }
};

TEST_F(GamePlayManagerTest, House0sFirstLifeKeepsTheBlockerOnUntilItsChoicesBubbleCloses) {
  TapFrame(0);
  Advance(3);
  // Three seconds in, the bubble has not come yet and input is already blocked. The blocker has to
  // cover this wait as well as the bubble itself.
  EXPECT_TRUE(Menu().GetActivityOfDisablePanel());
  EXPECT_FALSE(Top<game::PopupTutorial>());
  ASSERT_TRUE(AdvanceUntil([this] { return Top<game::PopupTutorial>() != nullptr; }, 2));
  EXPECT_TRUE(Menu().GetActivityOfDisablePanel());
  // The back key first completes the text, then closes the bubble.
  ASSERT_TRUE(Do("back"));
  EXPECT_TRUE(Top<game::PopupTutorial>());
  EXPECT_TRUE(Top<game::PopupTutorial>()->isTypeWriterCompleted);
  ASSERT_TRUE(Do("back"));
  Advance(0.5);
  EXPECT_FALSE(Top<game::PopupTutorial>());
  EXPECT_FALSE(Menu().GetActivityOfDisablePanel());
  // Opening the life and closing its bubble costs no turn.
  EXPECT_EQ(House(0).localStoryData.remainingTurn, House(0).localStoryData.totalTurn);

  // Another house's life: the blocker goes off at the end of the life's start.
  ASSERT_TRUE(Do("back"));
  Advance(2);
  OpenHouse(2);
  Advance(1.5);
  EXPECT_FALSE(Menu().GetActivityOfDisablePanel());
}

TEST_F(GamePlayManagerTest, AResumedLifeShowsItsLastChoicesSilentlyWithoutADraw) {
  Play(1);
  const auto texts = ButtonTexts();
  // Taken after the first showing. A fresh draw on the way back would change the texts, and
  // showing the choices as new would raise this count, so the two checks together rule out both.
  const int seen = engine::Prefs::GetInt("total_showed_choice_count");
  ASSERT_TRUE(Do("back"));
  Advance(2);
  Play(1);
  EXPECT_EQ(ButtonTexts(), texts);
  EXPECT_EQ(engine::Prefs::GetInt("total_showed_choice_count"), seen);
}

TEST_F(GamePlayManagerTest, NoHouseGoesBackToTheMenu) {
  Engine();
  // Set by hand and followed by a direct call to the screen, since there is no house with index -1
  // to tap.
  game::CurrentGameDatas::currentHouseIndex = -1;
  Menu().ShowGamePlay(true);
  Advance(0.2);
  EXPECT_EQ(Menu().activePanel, Panel::Menu);
  EXPECT_TRUE(log_.Has("HouseIndex is -1. This is imposible!!!!!"));
}

TEST_F(GamePlayManagerTest, AnEmptySlotHidesItsButtonAndAMissingAttributeReadsAsZero) {
  Engine();
  const auto& pool = *DataManagerNEW::Choices();
  game::HouseData& house = House(1);
  // Makes the life count as already begun, so that Play resumes it with the slots planted below
  // instead of drawing new ones. Both must be in place before the house is opened.
  house.isHouseInitializedBefore = true;
  // Slots 0, 1 and 3 are filled and slot 2 is empty. The third choice of the pool thus belongs on
  // the fourth button, and the buttons must not close up over the gap.
  house.lastShownChoiceData =
      game::HouseData::ChoiceSlots{game::LastChoiceData(true, pool[0]->choice_no),
                                   game::LastChoiceData(true, pool[1]->choice_no), std::nullopt,
                                   game::LastChoiceData(true, pool[2]->choice_no)};
  // Erased rather than set to 0, so the "0" on the bar shows how an absent entry is read.
  house.localStoryData.attributes.erase(A::w);
  Play(1);
  EXPECT_EQ(ButtonTexts(), (std::vector<std::string>{pool[0]->choice_text, pool[1]->choice_text,
                                                     "<hidden>", pool[2]->choice_text}));
  EXPECT_EQ(TextAt("Town/GamePlay/MainContainer/StatPanel/Wealth/Value"), "0");
  EXPECT_EQ(Gameplay().CurrentChoice(2), nullptr);

  // The discard popup shows the same three.
  DataManagerNEW::SetFreeBoosterDiscard(1);
  ASSERT_TRUE(Do("tap " + PathOf(Gameplay().boosterDiscardChoices->Owner())));
  auto* popup = Top<game::PopupBoosterDiscardChoices>();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->fakeChoices[1]->Owner().ActiveSelf());
  EXPECT_FALSE(popup->fakeChoices[2]->Owner().ActiveSelf());
}

TEST_F(GamePlayManagerTest, AStoryChoiceShowsTheConditionsOfItsFirstResultAsBadges) {
  Play(1);
  using Types = game::EditorUtil::ChoiceCondition_Types;
  using Comparer = game::ChoiceCondition::Comparer;
  // Works on a copy, so the story flag and the made-up results do not reach the choice data the
  // slot pointed to.
  auto choice = std::make_shared<game::ChoiceData>(*Gameplay().CurrentChoice(0));
  choice->isStoryChoice = true;
  game::ChoiceResult first, second;
  first.conditions = {game::ChoiceCondition(Types::a, json::Value(45), Comparer::GREATER_THAN),
                      game::ChoiceCondition(Types::karma, json::Value(-20), Comparer::LESS_THAN)};
  second.conditions = {game::ChoiceCondition(Types::m, json::Value(10), Comparer::GREATER_THAN)};
  choice->results = {first, second};
  (*Gameplay().currentChoices)[0] = choice;
  game::ChoiceButton& button = *Gameplay().choiceButtons[0];
  // Called by hand because the slot was changed after the button had been filled.
  button.ShowConditionsOnChoice();
  auto badge = [&](Types code) -> std::string {
    const engine::Label& label = *button.conditionsForTopChoice.at(code);
    // The badge is the label's parent, and it is the parent that is switched on and off. The
    // label's text alone would not tell whether the condition is on show.
    return label.Owner().Parent()->ActiveSelf() ? label.Text() : "<hidden>";
  };
  // The comparer becomes the sign in front of the number: greater than 45 reads ">45", less than
  // -20 reads "<-20".
  EXPECT_EQ(badge(Types::a), ">45");
  EXPECT_EQ(badge(Types::karma), "<-20");
  EXPECT_EQ(badge(Types::m), "<hidden>") << "only the first result's conditions";
  button.HideAllConditions();
  EXPECT_EQ(badge(Types::a), "<hidden>");
}

TEST_F(GamePlayManagerTest, AResultPopupMovesTheBarsAfterItsDelayAlsoWhenClosedSooner) {
  Play(2);
  // One gain and one loss, to see both signs and both colours. The attribute left out has its
  // field hidden, and with the default photo of -1 the album part stays off.
  game::PopupResult& popup = ShowResult({{A::hp, 5}, {A::h, -3}});
  EXPECT_EQ(popup.statValueFields.at(A::hp)->Text(), "+5");
  EXPECT_EQ(popup.statValueFields.at(A::hp)->GetColor(), popup.statColorGreen);
  EXPECT_EQ(popup.statValueFields.at(A::h)->Text(), "-3");
  EXPECT_EQ(popup.statValueFields.at(A::h)->GetColor(), popup.statColorRed);
  EXPECT_FALSE(popup.statValueFields.at(A::b)->Owner().Parent()->ActiveSelf());
  EXPECT_FALSE(popup.transformAlbum->ActiveSelf());
  // The changed bars stand in front of the popup's dim while it is open.
  EXPECT_EQ(Gameplay().statBarHp->Owner().Parent(), popup.progressbarParent.Get());
  EXPECT_NE(Gameplay().statBarB->Owner().Parent(), popup.progressbarParent.Get());
  // Happiness comes first in the popup: it pops in at 0.5 s, health at 0.75 s.
  Advance(0.6);
  EXPECT_GT(popup.statValueFields.at(A::h)->Owner().GetTransform().LocalScale().x, 0);
  EXPECT_EQ(popup.statValueFields.at(A::hp)->Owner().GetTransform().LocalScale().x, 0);
  // Kept as a plain pointer and only compared after the tap, as the popup may no longer be there
  // to ask.
  const engine::SceneObject* front = popup.progressbarParent.Get();
  ASSERT_TRUE(Try("tap " + PathOf(popup.button->Owner())).empty());
  EXPECT_NE(Gameplay().statBarHp->Owner().Parent(), front);
  // Closed at about 0.6 s, the popup has given the bar back but no amount floats yet. Half a
  // second later, at about 1.1 s, both amounts are there and no change is left pending: closing
  // early neither hastens nor loses them.
  EXPECT_EQ(FloatingAmounts(A::hp), 0u);
  Advance(0.5);
  EXPECT_EQ(FloatingAmounts(A::hp), 1u);
  EXPECT_EQ(FloatingAmounts(A::h), 1u);
  EXPECT_TRUE(Gameplay().statChanges.empty());
}

TEST_F(GamePlayManagerTest, AQueuedResultDroppedOrShownGivesItsBarsBackToTheScreen) {
  Play(2);
  // The bar's place before any popup has borrowed it. Every later check that the bar was given
  // back compares with this parent.
  engine::SceneObject* home = Gameplay().statBarHp->Owner().Parent();
  game::PopupResult& shown = ShowResult({{A::hp, 5}});
  // A second result queued behind the open one takes the bar over.
  ShowResult({{A::hp, -2}});
  EXPECT_NE(Gameplay().statBarHp->Owner().Parent(), shown.progressbarParent.Get());
  // A new life empties the queue: the dropped popup must not take the bar with it.
  game::PopupManager::instance()->ResetPopupQuee();
  // Gives the dropped popup a frame to go. A bar still hanging beneath it would be destroyed with
  // it, which is why the bar's existence is checked before its parent.
  Advance(0.1);
  ASSERT_TRUE(Gameplay().statBarHp);
  EXPECT_EQ(Gameplay().statBarHp->Owner().Parent(), home);
  ASSERT_TRUE(Try("tap " + PathOf(shown.button->Owner())).empty());
  Advance(0.1);
  ASSERT_TRUE(Gameplay().statBarHp);
  EXPECT_EQ(Gameplay().statBarHp->Owner().Parent(), home);

  // Served in turn, the older one closing first leaves the bar to the newer one.
  game::PopupResult& first = ShowResult({{A::hp, 1}});
  ShowResult({{A::hp, 1}});
  ASSERT_TRUE(Try("tap " + PathOf(first.button->Owner())).empty());
  Advance(0.1);
  game::PopupResult* second = Top<game::PopupResult>();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Gameplay().statBarHp->Owner().Parent(), second->progressbarParent.Get());
  ASSERT_TRUE(Try("tap " + PathOf(second->button->Owner())).empty());
  Advance(0.1);
  ASSERT_TRUE(Gameplay().statBarHp);
  EXPECT_EQ(Gameplay().statBarHp->Owner().Parent(), home);
}

// A pick takes its result popup from the spare built ahead, which looks and moves as a copy built
// then does: the same objects, texts and places at each moment of its showing.
TEST_F(GamePlayManagerTest, AResultPopupBuiltAheadIsShownAsOneBuiltAtThePick) {
  Play(2);
  Advance(0.5);  // the spares are built in the frames after the life opened
  auto& popups = *game::PopupManager::instance();
  engine::SceneObject* spare = nullptr;
  for (const auto& root : Engine().Roots()) {
    engine::SceneObject* found = root->Find("PopupResult");
    // The spare waits under a root other than the parent of shown popups, so a PopupResult found
    // anywhere else is the one built ahead.
    if (found && root.get() != popups.resultPopupParent.Get()) spare = found;
  }
  ASSERT_NE(spare, nullptr);
  EXPECT_FALSE(spare->ActiveInHierarchy());
  game::ChoiceManager::SelectionResultData data;
  data.changes = {{A::hp, 5}, {A::h, -3}};
  data.popUpText = "It happened.";
  data.albumPhotoId0 = 15;
  // Describes a whole popup as text, one line per object with its name, whether it is on, its
  // position, scale and label. The last line is the popup's place among its siblings, so a copy
  // drawn in another order also differs.
  const auto look = [](engine::SceneObject& root) {
    std::vector<std::string> lines;
    root.ForEachInTree([&](engine::SceneObject& o) {
      std::string line = o.Name();
      line += o.ActiveInHierarchy() ? " on" : " off";
      const engine::Vec3 at = o.GetTransform().Position(), scale = o.GetTransform().LocalScale();
      for (float v : {at.x, at.y, scale.x, scale.y}) line.append(" ").append(std::to_string(v));
      if (auto* label = o.GetComponent<engine::Label>()) line.append(" ").append(label->Text());
      lines.push_back(line);
    });
    lines.push_back(std::to_string(root.SiblingIndex()));
    return lines;
  };
  const auto watch = [&](game::PopupResult& popup) {
    std::vector<std::vector<std::string>> looks;
    // The waits add up, so the looks are taken at about 0, 0.3, 0.9 and 2.9 s: at the start, twice
    // on the way and once late.
    for (float wait : {0.0f, 0.3f, 0.6f, 2.0f}) {
      Advance(wait);
      looks.push_back(look(popup.Owner()));
    }
    // Closes the popup before returning, so the second one is watched from the same starting state
    // as the first.
    EXPECT_TRUE(Try("tap " + PathOf(popup.button->Owner())).empty());
    Advance(0.1);
    return looks;
  };
  popups.ShowResultPopup(data, game::PopupManager::PopupType::ChoiceResult,
                         Gameplay().dictStatItemsToFrontForPopupManager);
  game::PopupResult* taken = Top<game::PopupResult>();
  ASSERT_NE(taken, nullptr);
  // Proves that the pick's popup is the very object found above. If a new one had been built
  // instead, the comparison below would only match two fresh copies.
  EXPECT_EQ(&taken->Owner(), spare);
  const auto ahead = watch(*taken);
  // What showing the result did before it had spares.
  game::PopupResult& built = popups.popupResult.Instantiate(popups.resultPopupParent.Get());
  popups.AddPopupQueue(built.Init(data, Gameplay().dictStatItemsToFrontForPopupManager),
                       game::PopupManager::PopupType::ChoiceResult);
  EXPECT_EQ(ahead, watch(built));
}

TEST_F(GamePlayManagerTest, TheEndOfLifePopupNamesTheOutcomeAndKeepsTheBestHouse) {
  struct Case {
    int hp, tasks, lastSuccess;
    bool isFinishNew;
    int retries;
    const char* title;
    const char* next;  // the next button of the row shown
    int lastSuccessAfter;
    bool event;
  };
  // A health of 0 decides the title even with two tasks done. The best house rises only on a
  // success: with house 4, a stored 2 becomes 4, a stored 6 stays, and -1 stays after a death or a
  // life without tasks. A finish that is not new offers HOME instead of NEXT and sends no event;
  // the row with 10 retries sends none either.
  const Case cases[] = {
      {0, 2, -1, true, 0, "YOU'RE DEAD!", "MENU", -1, true},
      {50, 0, -1, true, 0, "OUT OF TURNS!", "NEXT", -1, true},
      {50, 1, 6, true, 0, "LIFE COMPLETED", "NEXT", 6, true},
      {50, 1, 2, true, 0, "LIFE COMPLETED", "NEXT", 4, true},
      {50, 2, 2, false, 0, "LIFE COMPLETED", "HOME", 4, false},
      {50, 3, 2, true, 10, "CONGRATULATIONS!", "NEXT", 4, false},
  };
  Play(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    game::HouseData& house = House(4);
    house.localStoryData.attributes[A::hp] = c.hp;
    // Writes all three flags, so a row with fewer tasks does not inherit those of the row before.
    for (int i = 0; i < 3; ++i) house.arrIsTaskCompletedNew[static_cast<size_t>(i)] = i < c.tasks;
    house.retryCounter = c.retries;
    // Set again for each row, because showing the popup may have raised it in the row before.
    DataManagerNEW::SetLastSuccessFrameIndex(c.lastSuccess);
    const auto events = AnalyticsEvents().size();
    Gameplay().ShowGameFinishPopup(c.isFinishNew);
    Advance(0.1);
    auto* popup = Top<game::PopupGameFinish>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->textTitle->Text(), c.title);
    // The row of three buttons needs a living character and a task still open: 50 health with 2
    // tasks has it, 50 with 3 does not, nor does 0 with 2.
    const bool three = c.hp > 0 && c.tasks < 3;
    EXPECT_EQ(popup->panel3ButtonPanel->ActiveSelf(), three);
    EXPECT_EQ((three ? popup->textNextIn3Buttons : popup->textNextIn2Buttons)->Text(), c.next);
    EXPECT_EQ(popup->starCounterCompleted, c.tasks);
    EXPECT_EQ(DataManagerNEW::LastSuccessFrameIndex(), c.lastSuccessAfter);
    EXPECT_EQ(AnalyticsEvents().size(), events + (c.event ? 1 : 0));
    // Removes the popup and lets a frame pass, so that Top finds the next row's popup and not this
    // one.
    engine::Destroy(popup->Owner());
    Advance(0.1);
  }
}

TEST_F(GamePlayManagerTest, ExtraTurnsOnTheEndOfLifePopupKeepItUntilTheyArePaid) {
  Play(3);
  game::HouseData& house = House(3);
  // One turn left, so the single pick below spends it and ends the life.
  house.localStoryData.remainingTurn = 1;
  ASSERT_TRUE(PickChoice(Thrive));
  ASSERT_TRUE(AdvanceUntil(
      [this] {
        // Runs at every step of the wait and closes the result popup when one is in front. A tap
        // refused at one step is simply tried again at the next, so its outcome is ignored.
        if (auto* result = Top<game::PopupResult>()) Try("tap " + PathOf(result->button->Owner()));
        return Top<game::PopupGameFinish>() != nullptr;
      },
      10));
  Advance(2.5);
  // The turns cost 75 gems, as the fall from 100 to 25 below shows, so 10 cannot pay for them. The
  // popup must then stay and the turns remain at 0.
  DataManagerNEW::SetDiamonds(10);
  ASSERT_TRUE(Do("tap-label +3 TURNS"));
  Advance(1);
  EXPECT_TRUE(Top<game::PopupGameFinish>()) << "no free booster, too few gems and no ad";
  EXPECT_EQ(house.localStoryData.remainingTurn, 0);

  DataManagerNEW::SetDiamonds(100);
  ASSERT_TRUE(Do("tap-label +3 TURNS"));
  // Checked without a frame in between: once paid for, the turns are added and the popup leaves
  // the front within the tap itself.
  EXPECT_FALSE(Top<game::PopupGameFinish>());
  EXPECT_EQ(DataManagerNEW::Diamonds(), 25);
  EXPECT_EQ(house.localStoryData.remainingTurn, 3);
  ASSERT_TRUE(AdvanceUntil([this] { return ChoicesReady(); }, 3));
  // Still 3 when the choices are back, so dealing the new choices did not use up one of the turns
  // just bought.
  EXPECT_EQ(house.localStoryData.remainingTurn, 3);
}

TEST_F(GamePlayManagerTest, TheSkillBoosterIsAppliedAndSavedBeforeItsAnimation) {
  Play(5);
  // Only the sum is compared, so the test holds however the 25 points are shared among the four
  // attributes.
  auto skills = [this] {
    return Attribute(5, A::b) + Attribute(5, A::m) + Attribute(5, A::a) + Attribute(5, A::c);
  };
  const int before = skills();
  DataManagerNEW::SetFreeBoosterSkill(1);
  ASSERT_TRUE(Do("tap " + PathOf(Gameplay().boosterSkill->Owner())));
  EXPECT_EQ(skills(), before + 25);
  // No frame has run since the tap: only a save made by the tap itself is on disk.
  EndEngine();
  // Starts again from what is on disk, so the sum read below can only come from the saved house.
  Engine();
  EXPECT_EQ(skills(), before + 25) << "saved at once";
}

// The all-tasks follow-ups of a pick that also ended the life: first the follow-ups, then the
// end of the life, in the queue's order.
TEST_F(GamePlayManagerTest, FollowUpsOfAFatalPickComeBeforeTheEndOfTheLife) {
  Play(6);
  game::HouseData& house = House(6);
  ASSERT_TRUE(PickChoice(Thrive));
  ASSERT_TRUE(AdvanceUntil([this] { return Top<game::PopupResult>() != nullptr; }, 2));
  // The pick did everything at once: the three tasks and a health of 0.
  for (const char* item : {"task1_st", "task2_st", "task3_st"})
    house.localStoryData.items.Add(item);
  // Planted while the result popup is still open. The tasks and the end of the life are looked at
  // when it closes, so both have to be in place before the tap.
  house.localStoryData.attributes[A::hp] = 0;
  ASSERT_TRUE(Do("tap " + PathOf(Top<game::PopupResult>()->button->Owner())));
  // The tasks are counted as completed within the tap, before any of the follow-ups has been
  // shown.
  EXPECT_EQ(game::GameProggressSaveData::GetCompletedTaskCountByHouse(6), 3);
  EXPECT_FALSE(Top<game::PopupGameFinish>()) << "the stars are presented first";
  std::vector<std::string> order;
  // Steps a tenth of a second at a time for at most 200 steps, about 20 s, and notes each popup as
  // it reaches the front. Popups not yet active are passed over, so none is noted before it shows.
  for (int i = 0; i < 200 && order.size() < 3; ++i) {
    Advance(0.1);
    engine::SceneObject* top = TopPopup();
    if (!top || !top->ActiveInHierarchy()) continue;
    if (top->GetComponent<game::PopupGameFinish>()) {
      // Noted but not closed. Had the end of the life come first, it would stay in front, be noted
      // again at the next step and spoil the expected order.
      order.push_back("finish");
    } else if (auto* tutorial = top->GetComponent<game::PopupTutorial>()) {
      order.push_back("tutorial");
      // Skipping completes the text, then the bubble is closed: the same two steps the back key
      // takes.
      tutorial->SkipText();
      tutorial->CloseTutorial();
    } else {
      order.push_back(top->Name());
      Do("back");
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"tutorial", "PopupGameAllTaskCompleted", "finish"}));
  EXPECT_EQ(Top<game::PopupGameFinish>()->textTitle->Text(), "YOU'RE DEAD!");
  // The pick spent a turn, yet by the time the end of the life is on show the remaining turns
  // equal the total again.
  EXPECT_EQ(house.localStoryData.totalTurn - house.localStoryData.remainingTurn, 0);
}

// Counts, gems, turns and money at the ends of an int: every sum the screen and its popups make
// stays within an int (each one overflowed before).
TEST_F(GamePlayManagerTest, ValuesAtTheEndsOfAnIntStayWithinItWhilePlaying) {
  constexpr int kMax = std::numeric_limits<int>::max();
  Engine();
  // Two limits are at work. Counts kept as plain preferences may stand at the largest int, while
  // those read through DataManagerNEW, such as totalTurnCount, are held to kMaxStoredCount.
  for (const char* key : {"play_life_total", "total_showed_choice_count", "totalTurnCount"}) {
    engine::Prefs::SetInt(key, kMax);
  }
  DataManagerNEW::SetDiamonds(kMax);
  EXPECT_EQ(DataManagerNEW::Diamonds(), DataManagerNEW::kMaxStoredCount);
  DataManagerNEW::SetFreeBoosterAddTurn(kMax);
  ASSERT_TRUE(game::ShopManager::instance());
  // The purchase adds to gems and boosters that are already full, so both must stay at their limit
  // rather than wrap round to a negative number.
  game::ShopManager::instance()->OnMegaChoicePurchased();
  EXPECT_EQ(DataManagerNEW::Diamonds(), DataManagerNEW::kMaxStoredCount);
  EXPECT_EQ(DataManagerNEW::FreeBoosterAddTurn(), DataManagerNEW::kMaxStoredCount);

  Play(4);
  game::HouseData& house = House(4);
  house.localStoryData.attributes[A::w] = kMax;
  Gameplay().OnAttributeChanged(A::w, kMax);
  // The second change is added to the pending first one. The sum of two largest ints has to stop
  // at the largest int.
  Gameplay().OnAttributeChanged(A::w, kMax);
  EXPECT_EQ(Gameplay().statChanges.at(A::w), kMax);
  Advance(1.5);
  EXPECT_EQ(Gameplay().statBarW->Title()->Text(), "2147483647");
  // Empties the pending changes, so this huge one is not carried into the later steps.
  Gameplay().statChanges.clear();

  house.localStoryData.totalTurn = kMax;
  house.localStoryData.remainingTurn = kMax;
  // The free boosters granted above pay for this tap. Its extra turns would push both numbers past
  // the end of an int, so both stay where they are.
  ASSERT_TRUE(Do("tap " + PathOf(Gameplay().boosterAdTurn->Owner())));
  EXPECT_EQ(house.localStoryData.remainingTurn, kMax);
  EXPECT_EQ(house.localStoryData.totalTurn, kMax);

  house.retryCounter = kMax;
  const auto events = AnalyticsEvents().size();
  Gameplay().ShowGameFinishPopup(true);
  Advance(0.1);
  auto* popup = Top<game::PopupGameFinish>();
  ASSERT_TRUE(popup);
  EXPECT_EQ(AnalyticsEvents().size(), events) << "past the reported finishes";
  engine::Destroy(popup->Owner());
  Advance(0.1);
  // A restart counts one more retry, which has no room left here, so the counter must keep its
  // value.
  Gameplay().RestartLife();
  EXPECT_EQ(house.retryCounter, kMax);

  ASSERT_TRUE(AdvanceUntil([this] { return ChoicesReady(); }, 10));
  ASSERT_TRUE(PickChoice(Thrive));
  ASSERT_TRUE(AdvanceUntil(
      [this] {
        // Deals with whatever popup is in front until the choices return, since a pick can be
        // followed by several of them.
        if (!ChoicesReady()) HandleTopPopup(Thrive);
        return ChoicesReady();
      },
      15));
  // By now a life has been opened, choices have been shown and a turn has been played, each a
  // chance for its counter to step over the limit.
  EXPECT_EQ(engine::Prefs::GetInt("play_life_total", 0), kMax);
  EXPECT_EQ(engine::Prefs::GetInt("total_showed_choice_count", 0), kMax);
  EXPECT_EQ(DataManagerNEW::TotalTurnCount(), DataManagerNEW::kMaxStoredCount);

  // The data folder serves the program's next tests.
  for (const char* key : {"play_life_total", "total_showed_choice_count", "totalTurnCount"}) {
    engine::Prefs::DeleteKey(key);
  }
  DataManagerNEW::SetFreeBoosterAddTurn(0);
  house.retryCounter = 0;
  // Comes after the counter is put back to 0, because the save writes the house as it stands at
  // this moment.
  DataManagerNEW::SaveHouseData();
}

}  // namespace
}  // namespace gameplaytest

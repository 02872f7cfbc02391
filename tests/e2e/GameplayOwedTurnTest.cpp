// A pick whose popups are cut short (the program quits over its result, the back key during the
// star wait or during a rewarded choice's ad) still uses exactly one turn: on the next opening of
// the house, which then draws four new choices; a one-off choice picked so is never offered again
// in that life.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "platform/ads/AdSdk.h"
#include "story/data/DataManagerNEW.h"
#include "story/data/GameProggressSaveData.h"
#include "story/popups/PopupGameFinish.h"
#include "story/popups/PopupResult.h"
#include "tests/support/game/GameplayTest.h"
#include "town/MenuManagerNEW.h"

namespace gameplaytest {
namespace {

using game::DataManagerNEW;
using platform::ads::AdSdk;
using Picked = std::pair<bool, int>;  // (general pool, choice number)

class GameplayOwedTurnTest : public GameplayTest {
 protected:
  // One-off choices first, then what keeps the character alive.
  static int OneOffFirst(const game::ChoiceData& choice) {
    return (choice.can_occur_again ? 0 : 1000) + Thrive(choice);
  }
  int Remaining(int house) { return House(house).localStoryData.remainingTurn; }
  bool ResultShown() {
    engine::SceneObject* top = TopPopup();
    return top && top->GetComponent<game::PopupResult>();
  }
  int Stars() { return game::GameProggressSaveData::DataContainer().TotalCompletedTasks(); }
  game::MenuManagerNEW::PanelType Panel() { return game::MenuManagerNEW::instance()->activePanel; }
  // The last pick of the house, when it was a one-off choice.
  std::optional<Picked> LastOneOff(int house) {
    const game::HouseData& h = House(house);
    for (int slot = 0; slot < 4; ++slot) {
      const game::ChoiceData* choice = Gameplay().CurrentChoice(slot);
      if (!choice || choice->can_occur_again) continue;
      const auto& picks = choice->isStoryChoice ? h.selectedStoryChoices : h.selectedChoices;
      if (!picks.empty() && picks.back() == choice->choice_no) {
        return Picked{!choice->isStoryChoice, choice->choice_no};
      }
    }
    return std::nullopt;
  }
  // The last-shown slots as (general pool, number); (false, -1) for an empty one.
  std::vector<Picked> Shown(int house) {
    std::vector<Picked> shown;
    if (const auto& slots = House(house).lastShownChoiceData) {
      for (const auto& slot : *slots) {
        shown.push_back(slot ? Picked{slot->isChoice, slot->choiceNo} : Picked{false, -1});
      }
    }
    return shown;
  }
  bool Offered(int house, const Picked& picked) {
    const auto& shown = House(house).lastShownChoiceData;
    if (!shown) return false;
    for (const auto& slot : *shown) {
      if (slot && slot->isChoice == picked.first && slot->choiceNo == picked.second) return true;
    }
    return false;
  }
  // Waits, closing what covers them (a tutorial bubble closes with a pick), until the choices can
  // be picked.
  void WaitForChoices() {
    for (int attempt = 0; attempt < 10; ++attempt) {
      ASSERT_TRUE(AdvanceUntil(
          [&] {
            if (!ChoicesReady()) HandleTopPopup(Thrive);
            return ChoicesReady();
          },
          15));
      // A milestone popup (the rating prompt) opens a moment after the draw.
      Advance(0.5);
      if (ChoicesReady()) return;
    }
    FAIL() << "the choices never became free to pick";
  }
  void Reopen(int house) {
    OpenHouse(house);
    WaitForChoices();
  }
  // Plays the rest of the life; the one-off pick (if any) never comes back.
  void PlayOutTheLife(int house, const std::optional<Picked>& oneOff) {
    const int picks = PlayUntilLifeEnds(Thrive, [&] {
      if (oneOff) {
        EXPECT_FALSE(Offered(house, *oneOff)) << "choice " << oneOff->second;
      }
    });
    EXPECT_GT(picks, 0) << "the life never ended";
    if (oneOff) {
      EXPECT_FALSE(Offered(house, *oneOff));
    }
  }
};

TEST_F(GameplayOwedTurnTest, QuittingOverTheResultPopupUsesTheTurnOnTheNextOpening) {
  Reopen(0);
  const int remaining = Remaining(0);
  const int total = DataManagerNEW::TotalTurnCount();
  const auto shown = Shown(0);
  ASSERT_TRUE(PickChoice(OneOffFirst));
  const std::optional<Picked> oneOff = LastOneOff(0);
  ASSERT_TRUE(AdvanceUntil([this] { return ResultShown(); }, 2));
  EXPECT_TRUE(House(0).isTurnOwed);
  EndEngine();

  Reopen(0);
  EXPECT_EQ(Remaining(0), remaining - 1);
  EXPECT_EQ(DataManagerNEW::TotalTurnCount(), total + 1);
  EXPECT_FALSE(House(0).isTurnOwed);
  EXPECT_NE(Shown(0), shown) << "a fresh draw, not the old four";
  EXPECT_EQ(TopPopup(), nullptr) << "the lost result popup is not replayed";
  if (oneOff) {
    EXPECT_FALSE(Offered(0, *oneOff));
  }

  // Opened once more, nothing is owed: the turns stay.
  EndEngine();
  Reopen(0);
  EXPECT_EQ(Remaining(0), remaining - 1);
  PlayOutTheLife(0, oneOff);
}

TEST_F(GameplayOwedTurnTest, TheBackKeyDuringTheStarWaitLeavesOneTurnUsedAndTheStarEarnedOnce) {
  OpenHouse(0);
  int remaining = 0, stars = 0, gems = 0;
  std::optional<Picked> oneOff;
  bool starWait = false;
  for (int turn = 0; turn < 40 && !starWait; ++turn) {
    WaitForChoices();
    remaining = Remaining(0);
    stars = Stars();
    ASSERT_TRUE(PickChoice(OneOffFirst));
    oneOff = LastOneOff(0);
    if (AdvanceUntil([this] { return ResultShown(); }, 2)) {
      ASSERT_TRUE(HandleTopPopup(Thrive));
    }
    Advance(0.5);
    starWait = Stars() > stars;
  }
  ASSERT_TRUE(starWait) << "no pick completed a task";
  gems = DataManagerNEW::Diamonds();
  ASSERT_EQ(Remaining(0), remaining) << "the turn waits for the stars";
  ASSERT_TRUE(Do("back"));
  EXPECT_EQ(Panel(), game::MenuManagerNEW::PanelType::Menu);
  Advance(8);
  // The stars' follow-ups (the first-task bubble) still come, over the town.
  while (HandleTopPopup(Thrive)) Advance(1);
  EXPECT_EQ(Remaining(0), remaining);

  Reopen(0);
  EXPECT_EQ(Remaining(0), remaining - 1);
  EXPECT_EQ(Stars(), stars + 1);
  EXPECT_EQ(DataManagerNEW::Diamonds(), gems);
  if (oneOff) {
    EXPECT_FALSE(Offered(0, *oneOff));
  }
  PlayOutTheLife(0, oneOff);
}

TEST_F(GameplayOwedTurnTest, TheBackKeyDuringARewardedChoicesAdUsesItsTurnOnce) {
  constexpr int kHouse = 1;  // at least one rewarded choice on every turn
  OpenHouse(kHouse);
  ASSERT_TRUE(AdvanceUntil([this] { return ChoicesReady(); }, 10));
  int slot = -1;
  for (int i = 0; i < 4; ++i) {
    const game::ChoiceData* choice = Gameplay().CurrentChoice(i);
    if (choice && choice->rewarded && (slot < 0 || !choice->can_occur_again)) slot = i;
  }
  ASSERT_GE(slot, 0);
  const game::ChoiceData& picked = *Gameplay().CurrentChoice(slot);
  const std::optional<Picked> oneOff =
      picked.can_occur_again
          ? std::nullopt
          : std::optional<Picked>(Picked{!picked.isStoryChoice, picked.choice_no});
  const int remaining = Remaining(kHouse);
  const size_t picks =
      House(kHouse).selectedChoices.size() + House(kHouse).selectedStoryChoices.size();

  AdSdk::SetRewardedReady(true);
  ASSERT_TRUE(Do("tap " + PathOf(Gameplay().choiceButtons[static_cast<size_t>(slot)]->Owner())));
  ASSERT_NE(Engine().FindByPath("AdOverlay"), nullptr);
  ASSERT_TRUE(Do("back"));
  Advance(4);
  EXPECT_EQ(Engine().FindByPath("AdOverlay"), nullptr);
  EXPECT_EQ(House(kHouse).selectedChoices.size() + House(kHouse).selectedStoryChoices.size(),
            picks + 1);
  while (HandleTopPopup(Thrive)) Advance(1);
  if (Panel() == game::MenuManagerNEW::PanelType::GamePlay) {
    ASSERT_TRUE(Do("back"));
  }
  Advance(2);
  AdSdk::SetRewardedReady(false);

  Reopen(kHouse);
  EXPECT_EQ(Remaining(kHouse), remaining - 1);
  if (oneOff) {
    EXPECT_FALSE(Offered(kHouse, *oneOff));
  }
  PlayOutTheLife(kHouse, oneOff);
}

}  // namespace
}  // namespace gameplaytest

// Single turns played through the headless driver: rewarded choices with and without an ad, the
// five boosters paid free, with gems, by an ad or not at all, the discard popup, and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/Engine.h"
#include "platform/ads/AdSdk.h"
#include "story/data/DataManagerNEW.h"
#include "story/popups/PopupBoosterDiscardChoices.h"
#include "story/popups/PopupResult.h"
#include "tests/support/game/GameplayTest.h"
#include "town/MenuManagerNEW.h"

namespace gameplaytest {
namespace {

using A = game::EditorUtil::Attribute;
using game::DataManagerNEW;
using platform::ads::AdSdk;

// House 1 shows at least one rewarded choice on every turn.
constexpr int kHouse = 1;

class GameplayTurnTest : public GameplayTest {
 protected:
  void SetUp() override {
    OpenHouse(kHouse);
    ASSERT_TRUE(AdvanceUntil([this] { return ChoicesReady(); }, 10));
  }
  // The four shown choices as (pool, number); (-1, -1) for an empty slot.
  std::vector<std::pair<int, int>> Shown() {
    std::vector<std::pair<int, int>> shown;
    for (const auto& slot : *House(kHouse).lastShownChoiceData) {
      shown.emplace_back(slot ? std::pair{slot->isChoice ? 1 : 0, slot->choiceNo}
                              : std::pair{-1, -1});
    }
    return shown;
  }
  int Remaining() { return House(kHouse).localStoryData.remainingTurn; }
  size_t Picks() {
    const auto& house = House(kHouse);
    return house.selectedChoices.size() + house.selectedStoryChoices.size();
  }
  bool ResultShown() {
    engine::SceneObject* top = TopPopup();
    return top && top->GetComponent<game::PopupResult>();
  }
  int RewardedSlot() {
    for (int i = 0; i < 4; ++i) {
      const game::ChoiceData* choice = Gameplay().CurrentChoice(i);
      if (choice && choice->rewarded) return i;
    }
    return -1;
  }
  std::string ChoicePath(int slot) {
    return "tap " + PathOf(Gameplay().choiceButtons[static_cast<size_t>(slot)]->Owner());
  }
};

TEST_F(GameplayTurnTest, ARewardedChoiceIsPickedAfterItsAdAndNotWithoutOne) {
  const int slot = RewardedSlot();
  ASSERT_GE(slot, 0);
  const int rewarded = static_cast<int>(
      std::count_if(Gameplay().currentChoices->begin(), Gameplay().currentChoices->end(),
                    [](const auto& c) { return c && c->rewarded; }));
  ASSERT_LE(rewarded, 2) << "at most two of the four are rewarded";

  // No ad: the tap does nothing.
  const auto shown = Shown();
  const size_t picks = Picks();
  ASSERT_TRUE(Do(ChoicePath(slot)));
  Advance(1);
  EXPECT_FALSE(ResultShown());
  EXPECT_EQ(Shown(), shown);
  EXPECT_EQ(Picks(), picks);
  EXPECT_EQ(Remaining(), House(kHouse).localStoryData.totalTurn);

  // With an ad: the ad plays over the screen, then the choice is picked.
  AdSdk::SetRewardedReady(true);
  ASSERT_TRUE(Do(ChoicePath(slot)));
  ASSERT_NE(Engine().FindByPath("AdOverlay"), nullptr);
  EXPECT_TRUE(Gameplay().isRewardedChoiceClicked);
  EXPECT_NE(Try(ChoicePath((slot + 1) % 4)), "") << "the ad takes the taps";
  EXPECT_EQ(Picks(), picks);
  Advance(3.2);
  EXPECT_EQ(Engine().FindByPath("AdOverlay"), nullptr);
  EXPECT_EQ(Picks(), picks + 1);
  EXPECT_TRUE(ResultShown() || Remaining() == House(kHouse).localStoryData.totalTurn - 1);
}

// What a booster changes, to tell whether it was applied.
struct BoosterCase {
  const char* name;
  game::BoosterButton* (*button)(game::GamePlayManager&);
  int price;
  void (*setFree)(int);
  int (*free)();
};

TEST_F(GameplayTurnTest, EachBoosterIsPaidFreeThenWithGemsThenByAnAdOrNotAtAll) {
  const BoosterCase cases[] = {
      {"refresh", [](game::GamePlayManager& g) { return g.boosterRefreshChoices.Get(); }, 25,
       DataManagerNEW::SetFreeBoosterRefresh, DataManagerNEW::FreeBoosterRefresh},
      {"discard", [](game::GamePlayManager& g) { return g.boosterDiscardChoices.Get(); }, 40,
       DataManagerNEW::SetFreeBoosterDiscard, DataManagerNEW::FreeBoosterDiscard},
      {"health potion", [](game::GamePlayManager& g) { return g.boosterHealthPotion.Get(); }, 30,
       DataManagerNEW::SetFreeBoosterHealthPotion, DataManagerNEW::FreeBoosterHealthPotion},
      {"skill", [](game::GamePlayManager& g) { return g.boosterSkill.Get(); }, 50,
       DataManagerNEW::SetFreeBoosterSkill, DataManagerNEW::FreeBoosterSkill},
      {"extra turns", [](game::GamePlayManager& g) { return g.boosterAdTurn.Get(); }, 75,
       DataManagerNEW::SetFreeBoosterAddTurn, DataManagerNEW::FreeBoosterAddTurn},
  };
  auto skills = [this] {
    return Attribute(kHouse, A::b) + Attribute(kHouse, A::m) + Attribute(kHouse, A::a) +
           Attribute(kHouse, A::c);
  };
  for (const BoosterCase& booster : cases) {
    SCOPED_TRACE(booster.name);
    const std::string tap = "tap " + PathOf(booster.button(Gameplay())->Owner());
    // Taps the booster and tells whether it was applied, closing what it opened.
    auto applied = [&](double wait) {
      auto& house = House(kHouse);
      house.localStoryData.attributes[A::hp] = 30;
      const auto shown = Shown();
      const int remaining = Remaining(), skill = skills();
      if (!Do(tap)) return false;
      Advance(wait);
      bool changed = false;
      if (std::string(booster.name) == "refresh") {
        changed = Shown() != shown && Remaining() == remaining;
      } else if (std::string(booster.name) == "discard") {
        engine::SceneObject* top = TopPopup();
        changed = top && top->GetComponent<game::PopupBoosterDiscardChoices>();
        if (changed) Do("back");
      } else if (std::string(booster.name) == "health potion") {
        changed = Attribute(kHouse, A::hp) == 80;
      } else if (std::string(booster.name) == "skill") {
        changed = skills() == skill + 25;
      } else {
        changed = Remaining() == remaining + 3;
      }
      Advance(2.1);  // the button is tappable again
      return changed;
    };
    AdSdk::SetRewardedReady(false);
    booster.setFree(1);
    DataManagerNEW::SetDiamonds(200);
    EXPECT_EQ(TextAt(PathOf(*booster.button(Gameplay())->freeBoosterBG)), "1");
    // The discard popup charges only when two choices are picked in it (closed here before).
    const bool discard = std::string(booster.name) == "discard";
    EXPECT_TRUE(applied(0.5)) << "free";
    EXPECT_EQ(booster.free(), discard ? 1 : 0);
    EXPECT_EQ(DataManagerNEW::Diamonds(), 200);

    booster.setFree(0);
    EXPECT_TRUE(applied(0.5)) << "with gems";
    EXPECT_EQ(DataManagerNEW::Diamonds(), discard ? 200 : 200 - booster.price);

    DataManagerNEW::SetDiamonds(booster.price - 1);
    EXPECT_TRUE(booster.button(Gameplay())->iconAd->ActiveSelf());
    EXPECT_FALSE(applied(0.5)) << "too few gems, no ad";
    EXPECT_EQ(DataManagerNEW::Diamonds(), booster.price - 1);

    AdSdk::SetRewardedReady(true);
    EXPECT_TRUE(applied(3.5)) << "too few gems, paid by an ad";
    EXPECT_EQ(DataManagerNEW::Diamonds(), booster.price - 1);
  }
}

TEST_F(GameplayTurnTest, TheDiscardPopupRedrawsTheTwoPickedChoicesAndChargesThenOnly) {
  const std::string booster = "tap " + PathOf(Gameplay().boosterDiscardChoices->Owner());
  auto fake = [this](int slot) {
    auto* popup = TopPopup()->GetComponent<game::PopupBoosterDiscardChoices>();
    return "tap " + PathOf(popup->fakeChoices[static_cast<size_t>(slot)]->Owner());
  };
  // One pick and the close button: nothing charged, nothing redrawn.
  DataManagerNEW::SetDiamonds(100);
  auto shown = Shown();
  ASSERT_TRUE(Do(booster));
  Advance(0.6);
  ASSERT_TRUE(Do(fake(1)));
  EXPECT_NE(Try(fake(1)), "") << "a picked choice cannot be picked again";
  ASSERT_TRUE(Do("tap-label CLOSE"));
  Advance(1);
  EXPECT_EQ(TopPopup(), nullptr);
  EXPECT_EQ(DataManagerNEW::Diamonds(), 100);
  EXPECT_EQ(Shown(), shown);

  // Two picks with a free discard: the free one is used, the two slots redrawn, the rest kept.
  Advance(2);
  DataManagerNEW::SetFreeBoosterDiscard(1);
  ASSERT_TRUE(Do(booster));
  Advance(0.6);
  ASSERT_TRUE(Do(fake(0)));
  ASSERT_TRUE(Do(fake(2)));
  EXPECT_NE(Try(fake(3)), "") << "no third pick";
  Advance(0.5);
  EXPECT_EQ(TopPopup(), nullptr);
  const auto redrawn = Shown();
  EXPECT_NE(redrawn[0], shown[0]);
  EXPECT_EQ(redrawn[1], shown[1]);
  EXPECT_NE(redrawn[2], shown[2]);
  EXPECT_EQ(redrawn[3], shown[3]);
  EXPECT_EQ(DataManagerNEW::FreeBoosterDiscard(), 0);
  EXPECT_EQ(DataManagerNEW::Diamonds(), 100);
  EXPECT_EQ(Remaining(), House(kHouse).localStoryData.totalTurn);
  ASSERT_TRUE(AdvanceUntil([this] { return ChoicesReady(); }, 3));

  // Two picks paid with gems.
  Advance(2);
  ASSERT_TRUE(Do(booster));
  Advance(0.6);
  ASSERT_TRUE(Do(fake(3)));
  ASSERT_TRUE(Do(fake(1)));
  Advance(0.5);
  EXPECT_EQ(DataManagerNEW::Diamonds(), 60);
  EXPECT_NE(Shown()[3], redrawn[3]);
  EXPECT_EQ(Shown()[0], redrawn[0]);
}

// After a restart the four come back as they were, and count as shown: the refresh and the
// discard draw none of them again.
TEST_F(GameplayTurnTest, RestoredChoicesCountAsShownForTheRefreshAndTheDiscard) {
  auto general = [](const std::vector<std::pair<int, int>>& slots) {
    std::vector<int> numbers;
    for (const auto& [pool, number] : slots) {
      if (pool == 1) numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
  };
  auto overlap = [&](const std::vector<std::pair<int, int>>& a, const std::vector<int>& b) {
    std::vector<int> common;
    const std::vector<int> numbers = general(a);
    std::set_intersection(numbers.begin(), numbers.end(), b.begin(), b.end(),
                          std::back_inserter(common));
    return common;
  };
  for (bool refresh : {true, false}) {
    SCOPED_TRACE(refresh ? "refresh" : "discard");
    const auto shown = Shown();
    EndEngine();
    OpenHouse(kHouse);
    ASSERT_TRUE(AdvanceUntil([this] { return ChoicesReady(); }, 10));
    ASSERT_EQ(Shown(), shown);
    if (refresh) {
      // Refreshed again and again, the turn never brings a restored one back.
      for (int again = 0; again < 8; ++again) {
        DataManagerNEW::SetFreeBoosterRefresh(1);
        ASSERT_TRUE(Do("tap " + PathOf(Gameplay().boosterRefreshChoices->Owner())));
        Advance(2.1);
        EXPECT_EQ(overlap(Shown(), general(shown)), std::vector<int>{}) << again;
      }
      continue;
    }
    DataManagerNEW::SetFreeBoosterDiscard(1);
    ASSERT_TRUE(Do("tap " + PathOf(Gameplay().boosterDiscardChoices->Owner())));
    Advance(0.6);
    auto* popup = TopPopup()->GetComponent<game::PopupBoosterDiscardChoices>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Do("tap " + PathOf(popup->fakeChoices[0]->Owner())));
    ASSERT_TRUE(Do("tap " + PathOf(popup->fakeChoices[1]->Owner())));
    Advance(0.6);
    const auto redrawn = Shown();
    EXPECT_EQ(redrawn[2], shown[2]);
    EXPECT_EQ(redrawn[3], shown[3]);
    EXPECT_EQ(overlap({redrawn[0], redrawn[1]}, general(shown)), std::vector<int>{});
  }
}

TEST_F(GameplayTurnTest, TheBackKeyClosesOnlyThePopupOnTop) {
  auto* menu = game::MenuManagerNEW::instance();
  DataManagerNEW::SetFreeBoosterDiscard(1);
  const auto shown = Shown();
  ASSERT_TRUE(Do("tap " + PathOf(Gameplay().boosterDiscardChoices->Owner())));
  Advance(0.6);
  ASSERT_TRUE(TopPopup());
  ASSERT_TRUE(Do("back"));
  Advance(1);
  EXPECT_EQ(TopPopup(), nullptr);
  EXPECT_EQ(menu->activePanel, game::MenuManagerNEW::PanelType::GamePlay);
  EXPECT_TRUE(menu->canvasGamePlay->ActiveSelf());
  EXPECT_EQ(Shown(), shown);
  EXPECT_EQ(DataManagerNEW::FreeBoosterDiscard(), 1);

  // A result popup: the key closes it and the turn goes on; the panel stays.
  ASSERT_TRUE(AdvanceUntil([this] { return ChoicesReady(); }, 3));
  ASSERT_TRUE(PickChoice(Thrive));
  if (AdvanceUntil([this] { return ResultShown(); }, 1)) {
    ASSERT_TRUE(Do("back"));
    EXPECT_EQ(menu->activePanel, game::MenuManagerNEW::PanelType::GamePlay);
  }
  ASSERT_TRUE(AdvanceUntil([this] { return ChoicesReady(); }, 10));
  EXPECT_EQ(Remaining(), House(kHouse).localStoryData.totalTurn - 1);

  // With no popup open the key leaves the gameplay for the town.
  ASSERT_TRUE(Do("back"));
  EXPECT_EQ(menu->activePanel, game::MenuManagerNEW::PanelType::Menu);
  Advance(1.5);
  EXPECT_FALSE(menu->canvasGamePlay->ActiveSelf());
}

}  // namespace
}  // namespace gameplaytest

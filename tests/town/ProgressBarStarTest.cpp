// The star reward bar: a step below its stars refills, a reached one is stored first, granted at
// once and shown, one claim at a time, and a bar with every step claimed hides itself.
#include <gtest/gtest.h>

#include "engine/Prefs.h"
#include "story/data/DataManagerNEW.h"
#include "tests/support/game/TownTest.h"
#include "town/ProgressBarStar.h"

namespace towntest {
namespace {

using game::DataManagerNEW;
using game::ProgressBarStar;

class ProgressBarStarTest : public TownTest {
 protected:
  ProgressBarStar& Bar() { return *Menu().progressBarStar; }
  std::string Label() { return Bar().textStar->Text(); }
  float Fill() { return Bar().progressValue->FillAmount(); }
  static void Claimed(int steps) { engine::Prefs::SetInt("CollectedStarRewardedIndex", steps); }
  void Tap() { ASSERT_TRUE(Do("tap Town/Menu/StarReward/StarBar")); }
};

TEST_F(ProgressBarStarTest, BelowItsStepTheBarFillsAndATapGrantsNothing) {
  SetStars(0, {1, 1, 0});
  Bar().StartLoad();
  Advance(0.6);
  EXPECT_EQ(Label(), "2/3");
  EXPECT_NEAR(Fill(), 2.0f / 3, 1e-4);
  EXPECT_TRUE(Bar().rewGem->ActiveSelf());
  EXPECT_EQ(Bar().textFeeGem->Text(), "+100");
  const int gems = DataManagerNEW::Diamonds();
  Tap();
  EXPECT_TRUE(Bar().buttonProgressbar->Interactable());
  Advance(1);
  EXPECT_EQ(Label(), "2/3");
  EXPECT_NEAR(Fill(), 2.0f / 3, 1e-4);
  EXPECT_EQ(DataManagerNEW::Diamonds(), gems);
  EXPECT_EQ(ProgressBarStar::CollectedStarRewardedIndex(), 0);
}

TEST_F(ProgressBarStarTest, AClaimIsStoredAndGrantedBeforeItsShowAndTheNextStepFollows) {
  for (int house = 0; house < 4; ++house) SetStars(house, {1, 1, 1});
  Bar().StartLoad();
  Advance(0.6);
  EXPECT_EQ(Label(), "3/3");
  EXPECT_FLOAT_EQ(Fill(), 1);
  const engine::Vec2 small = Bar().smallSize;
  Tap();
  EXPECT_EQ(ProgressBarStar::CollectedStarRewardedIndex(), 1);
  EXPECT_EQ(DataManagerNEW::Diamonds(), 150);
  EXPECT_FALSE(Bar().buttonProgressbar->Interactable());
  // Big, at its place, while the counter counts from 50 to 150.
  Advance(1.3);
  EXPECT_EQ(Bar().Owner().GetComponent<engine::RectTransform>()->Size(), ProgressBarStar::kBigSize);
  EXPECT_NEAR(Bar().Owner().GetTransform().Position().y,
              Bar().placeHolderBigPro->GetTransform().Position().y, 1e-3);
  const int counted = std::stoi(Menu().diamondsPanel->diamondsValueField->Text());
  EXPECT_GT(counted, 50);
  EXPECT_LT(counted, 150);
  ASSERT_TRUE(AdvanceUntil([this] { return Label() == "6/6"; }, 5));
  Advance(0.6);
  EXPECT_EQ(Menu().diamondsPanel->diamondsValueField->Text(), "150");
  EXPECT_TRUE(Bar().rewRefresh->ActiveSelf());
  EXPECT_FALSE(Bar().rewGem->ActiveSelf());
  EXPECT_EQ(Bar().textFeeRefresh->Text(), "+2");
  EXPECT_EQ(Bar().Owner().GetComponent<engine::RectTransform>()->Size(), small);
  EXPECT_NEAR(Bar().Owner().GetTransform().Position().y, Bar().smallPosition.y, 1e-3);
  EXPECT_TRUE(Bar().buttonProgressbar->Interactable());

  // A booster step flies no gems.
  const int refresh = DataManagerNEW::FreeBoosterRefresh();
  Tap();
  EXPECT_EQ(DataManagerNEW::FreeBoosterRefresh(), refresh + 2);
  EXPECT_EQ(DataManagerNEW::Diamonds(), 150);
  Advance(1);
  EXPECT_EQ(Engine().FindByPath("TopBar/GemFly"), nullptr);
  EXPECT_EQ(ProgressBarStar::CollectedStarRewardedIndex(), 2);
}

TEST_F(ProgressBarStarTest, WithEveryStepClaimedTheBarHidesWhereverItIsShownAgain) {
  Engine();
  Claimed(7);
  for (int house = 0; house < 10; ++house) SetStars(house, {1, 1, 1});
  Bar().StartLoad();
  EXPECT_FALSE(Bar().Owner().ActiveSelf());
  // The menu's buttons bring it back; the next tap hides it again without a grant.
  Bar().Owner().SetActive(true);
  const int gems = DataManagerNEW::Diamonds();
  Tap();
  EXPECT_FALSE(Bar().Owner().ActiveSelf());
  EXPECT_EQ(DataManagerNEW::Diamonds(), gems);
  EXPECT_EQ(ProgressBarStar::CollectedStarRewardedIndex(), 7);
}

}  // namespace
}  // namespace towntest

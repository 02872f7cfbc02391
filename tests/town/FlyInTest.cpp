// The reward fly-ins and the gem counter: nine gems a frame apiece, stars with no star at all,
// the counter's delayed refresh while gems fly, and its button to the shop.
#include <gtest/gtest.h>

#include "story/data/DataManagerNEW.h"
#include "tests/support/UiObjects.h"
#include "tests/support/game/TownTest.h"
#include "town/CoinAnimator.h"
#include "town/DiamondsPanel.h"

namespace towntest {
namespace {

using game::DataManagerNEW;
using game::DiamondsPanel;

class FlyInTest : public TownTest {
 protected:
  game::CoinAnimator& Animator() { return *Menu().CoinAnimator; }
  std::string Counter() { return Menu().diamondsPanel->diamondsValueField->Text(); }
  // Looks at direct children of TopBar only, and skips those already marked for destruction, which
  // may still be attached.
  int Flying(const std::string& name) {
    engine::SceneObject* bar = Engine().FindByPath("TopBar");
    int count = 0;
    for (size_t i = 0; i < bar->ChildCount(); ++i) {
      count += bar->Child(i).Name() == name && !bar->Child(i).IsDestroyPending() ? 1 : 0;
    }
    return count;
  }
};

TEST_F(FlyInTest, APurchasesGemsFlyFromTheMiddleAndTheCounterShowsThemFiveSecondsLater) {
  Engine();
  int completed = 0;
  Animator().AnimateCoin([&] { ++completed; });
  EXPECT_TRUE(DiamondsPanel::animPlaying);
  // Raises the balance from 50 to 150 while the flag is on, so the counter has to keep its old
  // text for now.
  DataManagerNEW::SetDiamonds(DataManagerNEW::Diamonds() + 100);
  EXPECT_EQ(Counter(), "50");
  EXPECT_EQ(Flying("GemFly"), 1) << "one gem a frame";
  // The call itself made the first gem, so eight more frames bring the count to nine.
  Do("frames 8");
  EXPECT_EQ(Flying("GemFly"), 9);
  Advance(1.7);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(DiamondsPanel::animPlaying);
  EXPECT_EQ(Flying("GemFly"), 0);
  EXPECT_EQ(Counter(), "50");
  // 1.7 + 3.3 s on top of the eight frames is just past five seconds since the balance changed.
  Advance(3.3);
  EXPECT_EQ(Counter(), "150");
  EXPECT_EQ(completed, 1);
}

TEST_F(FlyInTest, EachChangeDuringAFlyInRefreshesLaterWithTheBalanceOfThatTime) {
  Engine();
  // Set by hand, so the delay is tested without any gems in the air.
  DiamondsPanel::animPlaying = true;
  DataManagerNEW::SetDiamonds(60);
  Advance(1);
  DataManagerNEW::SetDiamonds(70);
  // 1 + 3.9 = 4.9 s after the first change, whose refresh is due at 5 s. At 5.1 s it shows 70, the
  // balance of that moment, and not the 60 that started it.
  Advance(3.9);
  EXPECT_EQ(Counter(), "50");
  Advance(0.2);
  EXPECT_EQ(Counter(), "70");
  DataManagerNEW::SetDiamonds(90);
  // Reaches 6.1 s. The change to 70 was made at 1 s, so its refresh is due at 6 s and finds 90;
  // the refresh for 90 itself would not be due before 10 s.
  Advance(1);
  EXPECT_EQ(Counter(), "90") << "the second refresh reads the balance anew";
  // Without a fly-in the counter follows at once; its tap opens the shop.
  DiamondsPanel::animPlaying = false;
  DataManagerNEW::SetDiamonds(95);
  EXPECT_EQ(Counter(), "95");
  const int clicks = Plays("Sounds/click");
  ASSERT_TRUE(Do("tap TopBar/Counters/Gems"));
  EXPECT_EQ(Plays("Sounds/click"), clicks + 1);
  EXPECT_EQ(Menu().activePanel, Panel::Shop);
}

TEST_F(FlyInTest, StarsFlyOneAFrameAndNoStarsStillEndWithBothSounds) {
  Engine();
  std::vector<engine::Ref<engine::SceneObject>> targets{&Frame(0).starsEmpty[0]->Owner(),
                                                        &Frame(0).starsEmpty[1]->Owner()};
  int landed = 0;
  Animator().AnimateStars(2, targets, [&] { ++landed; });
  EXPECT_EQ(Flying("StarFly"), 1);
  Do("frames 1");
  EXPECT_EQ(Flying("StarFly"), 2);
  EXPECT_FALSE(DiamondsPanel::animPlaying) << "stars leave the gem flag alone";
  Advance(2);
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(Flying("StarFly"), 0);

  // Taken afresh, so sounds from the two-star fly-in above do not count.
  const int up = Plays("Sounds/gems_up"), down = Plays("Sounds/gems_land");
  Animator().AnimateStars(0, {}, [&] { ++landed; });
  Advance(0.1);
  EXPECT_EQ(Plays("Sounds/gems_up"), up + 1);
  // 0.1 + 1.55 = 1.65 s after the call nothing has landed yet; at 1.75 s both the callback and the
  // landing sound have come, though no star flew.
  Advance(1.55);
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(Plays("Sounds/gems_land"), down);
  Advance(0.1);
  EXPECT_EQ(landed, 2);
  EXPECT_EQ(Plays("Sounds/gems_land"), down + 1);
}

// Overlapping fly-ins keep the flag until the last one lands; one stopped midway lets go of it.
TEST_F(FlyInTest, TheGemFlagFollowsTheRunningFlyIns) {
  Engine();
  engine::SceneObject& tasks =
      testsupport::MakeRect(*Engine().FindByPath("TopBar"), "From", {0, 0}, {10, 10});
  Animator().AnimateCoin(nullptr);
  Advance(1);
  Animator().AnimateGemFromTask(tasks, nullptr);
  // The first fly-in is now 1.9 s old and the second 0.9 s. A flag that the first landing simply
  // cleared would already be false here.
  Advance(0.9);
  EXPECT_TRUE(DiamondsPanel::animPlaying) << "the second still flies";
  Advance(1.5);
  EXPECT_FALSE(DiamondsPanel::animPlaying);

  Animator().AnimateCoin(nullptr);
  // Stops short of the nine frames the gems need, so the fly-in is cut off while it is still
  // sending them.
  Do("frames 3");
  Animator().Owner().SetActive(false);  // stops its routines
  Do("frames 1");
  EXPECT_FALSE(DiamondsPanel::animPlaying);
  Animator().Owner().SetActive(true);
  DataManagerNEW::SetDiamonds(77);
  EXPECT_EQ(Counter(), "77") << "no fly-in runs: the counter follows at once";
}

// Shown right after a hide, the counter stays: the hide's fade and deactivation are dropped.
TEST_F(FlyInTest, TheCounterShownRightAfterAHideStays) {
  Engine();
  DiamondsPanel& panel = *Menu().diamondsPanel;
  Advance(2);
  panel.Hide();
  Advance(0.2);
  panel.Show();
  // Long enough for a leftover fade or deactivation from the hide to show; full alpha and a
  // working button prove that neither came.
  Advance(2);
  EXPECT_TRUE(panel.Owner().ActiveInHierarchy());
  EXPECT_FLOAT_EQ(panel.image->GetColor().a, 1);
  EXPECT_FLOAT_EQ(panel.diamondsValueField->GetColor().a, 1);
  EXPECT_TRUE(panel.button->Interactable());
}

}  // namespace
}  // namespace towntest

// The navigation's panels and back stack on the main scene: the settings and the shop one step
// away from the menu, the shop over the gameplay panel, and which returns run the town's opening
// chain.
#include <gtest/gtest.h>

#include "engine/Prefs.h"
#include "story/data/CurrentGameDatas.h"
#include "tests/support/game/TownTest.h"

namespace towntest {
namespace {

class NavigationTest : public TownTest {};

TEST_F(NavigationTest, SettingsAndShopAreOneStepAwayAndTheBackKeyWaitsForTheSwitch) {
  struct Case {
    const char* tap;
    Panel panel;
  };
  for (const Case& c : {Case{"tap TopBar/SettingsButton", Panel::Settings},
                        Case{"tap TopBar/Counters/Gems", Panel::Shop}}) {
    SCOPED_TRACE(c.tap);
    ASSERT_TRUE(Do(c.tap));
    engine::SceneObject& shown =
        *(c.panel == Panel::Settings ? Menu().canvasSettings : Menu().canvasShop);
    EXPECT_EQ(Menu().activePanel, c.panel);
    EXPECT_EQ(Menu().previousPanel, (std::vector<Panel>{Panel::Menu, Panel::Menu}));
    EXPECT_TRUE(shown.ActiveSelf());
    EXPECT_FALSE(Blocked());
    // Ignored until the back button has faded in.
    Advance(1.0);
    ASSERT_TRUE(Do("back"));
    EXPECT_EQ(Menu().activePanel, c.panel);
    Advance(0.3);
    ASSERT_TRUE(Do("back"));
    EXPECT_EQ(Menu().activePanel, Panel::Menu);
    EXPECT_EQ(Menu().previousPanel, std::vector<Panel>{Panel::Menu});
    Advance(1.5);
    EXPECT_FALSE(shown.ActiveSelf()) << "once its content has slid out";
    EXPECT_TRUE(Menu().buttonSettings->Interactable());
    EXPECT_FALSE(Menu().buttonBack->Owner().ActiveSelf());
  }
}

TEST_F(NavigationTest, TheShopOverTheGameplayGoesBackToTheGameplayWithoutTheTownsChain) {
  OpenHouse(1);
  ASSERT_TRUE(AdvanceUntil([this] { return ChoicesReady(); }, 10));
  ASSERT_TRUE(Do("tap TopBar/Counters/Gems"));
  EXPECT_EQ(Menu().activePanel, Panel::Shop);
  EXPECT_TRUE(Menu().canvasGamePlay->ActiveSelf()) << "the gameplay stays underneath";
  Advance(1.3);
  ASSERT_TRUE(Do("back"));
  EXPECT_EQ(Menu().activePanel, Panel::GamePlay);
  EXPECT_FALSE(Menu().buttonBack->Interactable());
  Advance(0.9);
  EXPECT_TRUE(Menu().animPlaying);
  Advance(0.2);
  EXPECT_FALSE(Menu().animPlaying);
  EXPECT_FALSE(Menu().canvasShop->ActiveSelf()) << "slid out";
  EXPECT_TRUE(Menu().buttonBack->Interactable());
  Advance(1.5);
  EXPECT_FLOAT_EQ(Menu().collectedStarPanel->Alpha(), 0);
  EXPECT_FLOAT_EQ(Menu().diamondsPanel->image->Alpha(), 1);
  EXPECT_FALSE(Menu().progressBarStar->Owner().ActiveSelf()) << "no menu buttons";
  // The settings, unlike the shop, replace the gameplay panel.
  Menu().ShowSettings();
  EXPECT_FALSE(Menu().canvasGamePlay->ActiveSelf());
}

TEST_F(NavigationTest, OnlyTheReturnFromTheGameplayPresentsTheLastLifesStars) {
  OpenHouse(1);
  ASSERT_TRUE(AdvanceUntil([this] { return ChoicesReady(); }, 10));
  SetStars(1, {1, 0, 0});
  const std::string shown = game::FrameScript::StarsShownKey(1);
  ASSERT_EQ(engine::Prefs::GetInt(shown, 0), 0);
  ASSERT_TRUE(Do("tap TopBar/Counters/Gems"));
  Advance(1.3);
  ASSERT_TRUE(Do("back"));
  Advance(3);
  EXPECT_EQ(engine::Prefs::GetInt(shown, 0), 0) << "back from the shop: no chain";
  ASSERT_TRUE(Do("back"));
  EXPECT_EQ(Menu().activePanel, Panel::Menu);
  EXPECT_TRUE(AdvanceUntil([&] { return Stars(1) == 1; }, 10));
  EXPECT_EQ(engine::Prefs::GetInt(shown, 0), 1);
  EXPECT_TRUE(AdvanceUntil([this] { return !Blocked(); }, 10));
  // Back from the settings, the menu only switches the blocker off.
  SetStars(1, {1, 1, 0});
  ASSERT_TRUE(Do("tap TopBar/SettingsButton"));
  Advance(1.3);
  ASSERT_TRUE(Do("back"));
  Advance(5);
  EXPECT_EQ(engine::Prefs::GetInt(shown, 0), 1);
  EXPECT_EQ(Stars(1), 1);
}

}  // namespace
}  // namespace towntest

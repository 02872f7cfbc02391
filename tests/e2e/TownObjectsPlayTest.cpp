// A town object played as a player taps: unlocked once the stars are there, its first look
// chosen free, another bought with gems, a purchase refused with too few gems; the look it was
// given shows again when the game starts anew.
#include <gtest/gtest.h>

#include "engine/Prefs.h"
#include "story/data/DataManagerNEW.h"
#include "tests/support/game/TownTest.h"
#include "town/PopupTownObjectSelectionPanel.h"
#include "town/TownObject.h"

namespace towntest {
namespace {

using game::DataManagerNEW;

class TownObjectsPlayTest : public TownTest {
 protected:
  game::TownObject& Object0() { return *Menu().townFurnObjects.at(0); }
  bool ChooserOpen() {
    engine::SceneObject* top = TopPopup();
    return top && top->GetComponent<game::PopupTownObjectSelectionPanel>();
  }
  // Taps, as soon as it takes the tap; false when it never did.
  bool TapWhenReady(const std::string& path) {
    return AdvanceUntil([&] { return Try("tap " + path).empty(); }, 5);
  }
};

TEST_F(TownObjectsPlayTest, AnObjectUnlockedByStarsGetsALookBoughtWithGemsThatLasts) {
  const std::string object = "Town/Menu/Map/Content/TownObject0/";
  const std::string chooser = "Popups/PopupTownObjectSelectionPanel/Panel/";
  // Two stars: the town presents object 0, the player taps it and takes look 2 free.
  SetStars(0, {1, 1, 0});
  Menu().ShowMenu(false, true);
  ASSERT_TRUE(TapWhenReady(object + "Locked/Picture"));
  ASSERT_TRUE(AdvanceUntil([this] { return ChooserOpen(); }, 3));
  ASSERT_TRUE(TapWhenReady(chooser + "Look2"));
  ASSERT_TRUE(Do("tap-label OK"));
  EXPECT_EQ(Object0().IndexBoughtedObject(), 2);
  EXPECT_EQ(DataManagerNEW::Diamonds(), 50);
  ASSERT_TRUE(AdvanceUntil([this] { return !Blocked() && !MapMoving(); }, 5));

  // Another look for 10 gems.
  ASSERT_TRUE(TapWhenReady(object + "Highlight/Active"));
  ASSERT_TRUE(AdvanceUntil([this] { return ChooserOpen(); }, 3));
  ASSERT_TRUE(TapWhenReady(chooser + "Look0"));
  ASSERT_TRUE(Do("tap-label OK"));
  EXPECT_FALSE(ChooserOpen());
  EXPECT_EQ(Object0().IndexBoughtedObject(), 0);
  EXPECT_EQ(DataManagerNEW::Diamonds(), 40);

  // With 9 gems a change is refused: the chooser stays, nothing is taken or stored.
  DataManagerNEW::SetDiamonds(9);
  ASSERT_TRUE(TapWhenReady(object + "Highlight/Active"));
  ASSERT_TRUE(AdvanceUntil([this] { return ChooserOpen(); }, 3));
  ASSERT_TRUE(TapWhenReady(chooser + "Look1"));
  ASSERT_TRUE(Do("tap-label OK"));
  EXPECT_TRUE(ChooserOpen());
  EXPECT_EQ(DataManagerNEW::Diamonds(), 9);
  ASSERT_TRUE(Do("tap-label CANCEL"));
  EXPECT_EQ(Object0().IndexBoughtedObject(), 0);

  // The game started anew shows look 0, unlocked, with the gems left.
  EndEngine();
  EXPECT_EQ(Object0().IndexBoughtedObject(), 0);
  EXPECT_TRUE(Object0().goImageActive->ActiveSelf());
  EXPECT_EQ(Object0().imageActive->GetSprite().name, "Town/object0_look0");
  EXPECT_EQ(DataManagerNEW::Diamonds(), 9);
  EXPECT_EQ(TextAt("TopBar/Counters/Gems/Value"), "9");
}

}  // namespace
}  // namespace towntest

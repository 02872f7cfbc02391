// The town objects on the main scene: the locked display and the missing-stars popup, the first
// unlock and the look chooser's two forms with their prices, cancel and the move on after object
// 0's first chooser; the opening chain's presentation of a newly affordable object and the
// decoration button.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "story/data/DataManagerNEW.h"
#include "tests/support/game/TownTest.h"
#include "town/PopupCollectMoreStar.h"
#include "town/PopupTownObjectSelectionPanel.h"
#include "town/TownObject.h"

namespace towntest {
namespace {

using game::DataManagerNEW;
using game::PopupTownObjectSelectionPanel;
using game::TownObject;

class TownObjectTest : public TownTest {
 protected:
  TownObject& Object(int index) { return *Menu().townFurnObjects.at(static_cast<size_t>(index)); }
  // Sets the star total (on house 0 and 1's rows) and tells the town, as a new star does.
  void SetTotalStars(int total) {
    std::vector<int> first(3, 0), second(3, 0);
    for (int i = 0; i < total; ++i) (i < 3 ? first[i] : second[i - 3]) = 1;
    SetStars(0, first);
    SetStars(1, second);
    game::GameProggressSaveData::OnGameProggresDataChanged.Invoke();
  }
  template <class P>
  P* Top() {
    engine::SceneObject* top = TopPopup();
    return top ? top->GetComponent<P>() : nullptr;
  }
  // Taps the object as the player does once the map shows it, and waits for its popup.
  PopupTownObjectSelectionPanel* OpenChooser(int index) {
    TownObject& object = Object(index);
    object.IndexBoughtedObject() < 0 ? object.ButtonImageInactive_Clicked()
                                     : object.ButtonImageActive_Clicked();
    AdvanceUntil([this] { return Top<PopupTownObjectSelectionPanel>() != nullptr; }, 2);
    Advance(0.6);
    return Top<PopupTownObjectSelectionPanel>();
  }
  static std::string Sprite(const TownObject& object) {
    return object.imageActive->GetSprite().name;
  }
  static std::string Look(int object, int look) {
    return "Town/object" + std::to_string(object) + "_look" + std::to_string(look);
  }
};

TEST_F(TownObjectTest, LockedObjectsCountTheirStarsAndAskForTheMissingOnes) {
  TownObject& first = Object(0);
  EXPECT_TRUE(first.parentImageInactive->ActiveSelf());
  EXPECT_FALSE(first.goImageActive->ActiveSelf());
  EXPECT_EQ(first.textStar->Text(), "0/2");
  EXPECT_FLOAT_EQ(first.starProgressValue->FillAmount(), 0);
  EXPECT_FALSE(first.tapToUnlock->ActiveSelf());

  struct Case {
    int object, stars;
    const char* message;
    const char* count;
  };
  for (const Case& c : {Case{0, 0, "Collect 2 more stars to unlock", "0/2"},
                        Case{1, 3, "Collect 1 more star to unlock", "3/4"},
                        Case{9, 3, "Collect 27 more stars to unlock", "3/30"}}) {
    SetTotalStars(c.stars);
    Object(c.object).ButtonImageInactive_Clicked();
    Advance(0.6);
    auto* popup = Top<game::PopupCollectMoreStar>();
    ASSERT_TRUE(popup) << c.message;
    EXPECT_EQ(popup->textMessage->Text(), c.message);
    EXPECT_EQ(popup->textStar->Text(), c.count);
    EXPECT_EQ(Object(c.object).IndexBoughtedObject(), -1);
    ASSERT_TRUE(Do("back"));
    EXPECT_FALSE(TopPopup());
  }
  // Enough stars: the bar gives way to the marker on the progress change, without a tap.
  EXPECT_EQ(Object(1).textStar->Text(), "3/4");
  EXPECT_FLOAT_EQ(Object(1).starProgressValue->FillAmount(), 0.75f);
  SetTotalStars(4);
  EXPECT_TRUE(Object(1).tapToUnlock->ActiveSelf());
  EXPECT_FALSE(Object(1).proggressBar->ActiveSelf());
  EXPECT_TRUE(first.tapToUnlock->ActiveSelf());
}

TEST_F(TownObjectTest, TheFirstUnlockStoresLook1FreeAndObject0sFirstCloseMovesOn) {
  SetTotalStars(2);
  TownObject& object = Object(0);
  const std::string highlightParent = object.goImageHighlight->Parent()->Path();
  PopupTownObjectSelectionPanel* chooser = OpenChooser(0);
  ASSERT_TRUE(chooser);
  const auto events = AnalyticsEvents();
  EXPECT_EQ(std::count(events.begin(), events.end(), "c_unlock_item_01"), 1);
  EXPECT_EQ(object.IndexBoughtedObject(), 1) << "stored before any button";
  EXPECT_EQ(Sprite(object), Look(0, 1));
  EXPECT_FALSE(object.parentImageInactive->ActiveSelf());
  EXPECT_TRUE(object.goImageActive->ActiveSelf());
  EXPECT_FALSE(Blocked()) << "the blocker is back as it was";
  for (const auto& price : chooser->pricePanels) EXPECT_FALSE(price->ActiveSelf());
  EXPECT_EQ(object.goImageHighlight->Parent(), chooser->bgTransform.Get());
  EXPECT_FALSE(object.GoImageActiveButton()->Interactable());

  // Look 2 at the first unlock is free too.
  const int gems = DataManagerNEW::Diamonds();
  chooser->ButtonSelection_Clicked(2);
  ASSERT_TRUE(Do("tap-label OK"));
  EXPECT_EQ(object.IndexBoughtedObject(), 2);
  EXPECT_EQ(DataManagerNEW::Diamonds(), gems);
  EXPECT_FALSE(TopPopup());
  EXPECT_EQ(object.goImageHighlight->Parent()->Path(), highlightParent);
  EXPECT_TRUE(object.GoImageActiveButton()->Interactable());
  EXPECT_TRUE(engine::Prefs::HasKey("ShownFirstFurnAndAfterFrame"));
  EXPECT_TRUE(Blocked()) << "on to the next frame";
  ASSERT_TRUE(AdvanceUntil([this] { return !Blocked(); }, 5));
  EXPECT_NEAR(MapHeight(), -9, 1e-3) << "house 0, the one after no finished house";

  // Later closings of object 0's chooser do not move on.
  ASSERT_TRUE(OpenChooser(0));
  ASSERT_TRUE(Do("back"));
  EXPECT_FALSE(Blocked());
}

TEST_F(TownObjectTest, AChangeOfLookCosts10GemsAndCancelPutsThePicturesBack) {
  Engine();
  engine::Prefs::SetInt("ShownFirstFurnAndAfterFrame", 1);
  SetTotalStars(4);
  ASSERT_TRUE(OpenChooser(1));
  ASSERT_TRUE(Do("tap-label OK"));
  TownObject& object = Object(1);
  ASSERT_EQ(object.IndexBoughtedObject(), 1);
  EXPECT_FALSE(Blocked()) << "another object's first close does not move on";

  PopupTownObjectSelectionPanel* chooser = OpenChooser(1);
  ASSERT_TRUE(chooser);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(chooser->pricePanels[i]->ActiveSelf());
    EXPECT_EQ(chooser->ticks[i]->ActiveSelf(), i == 1) << i;
    EXPECT_EQ(chooser->gems[i]->ActiveSelf(), i != 1) << i;
  }
  EXPECT_TRUE(chooser->selectedFrames[1]->ActiveSelf());
  DataManagerNEW::SetDiamonds(9);
  ASSERT_TRUE(Do("tap-label OK"));
  EXPECT_FALSE(TopPopup()) << "the current look is free";
  EXPECT_EQ(DataManagerNEW::Diamonds(), 9);

  chooser = OpenChooser(1);
  ASSERT_TRUE(chooser);
  chooser->ButtonSelection_Clicked(0);
  EXPECT_EQ(Sprite(object), Look(1, 0));
  ASSERT_TRUE(Do("tap-label OK"));
  EXPECT_EQ(TopPopup(), &chooser->Owner()) << "9 gems: nothing happens";
  EXPECT_EQ(object.IndexBoughtedObject(), 1);
  EXPECT_EQ(DataManagerNEW::Diamonds(), 9);
  ASSERT_TRUE(Do("back"));
  EXPECT_FALSE(TopPopup());
  EXPECT_EQ(Sprite(object), Look(1, 1)) << "cancel puts the picture back";
  EXPECT_EQ(object.IndexBoughtedObject(), 1);

  DataManagerNEW::SetDiamonds(10);
  chooser = OpenChooser(1);
  ASSERT_TRUE(chooser);
  chooser->ButtonSelection_Clicked(2);
  ASSERT_TRUE(Do("tap-label OK"));
  EXPECT_FALSE(TopPopup());
  EXPECT_EQ(DataManagerNEW::Diamonds(), 0);
  EXPECT_EQ(object.IndexBoughtedObject(), 2);
  EXPECT_EQ(Sprite(object), Look(1, 2));
}

TEST_F(TownObjectTest, TheOpeningChainPresentsANewlyAffordableObjectOnce) {
  // Object 0 waits for the player: highlight, shadow, a hand without end, blocker off.
  SetTotalStars(2);
  Menu().ShowMenu(false, true);
  EXPECT_TRUE(Blocked());
  EXPECT_TRUE(engine::Prefs::HasKey("TownFurnitureAnimated_0"));
  Advance(1.4);
  TownObject& first = Object(0);
  EXPECT_TRUE(Menu().bgShadowFurn0->ActiveSelf());
  EXPECT_TRUE(first.goImageHighlight->GetComponent<engine::Image>()->Enabled());
  EXPECT_TRUE(first.hand->ActiveSelf());
  EXPECT_FALSE(Blocked());
  Advance(10);
  EXPECT_TRUE(first.hand->ActiveSelf());
  EXPECT_FALSE(MapMoving());

  // Another object bounces, its hand pulses four times, and the chain goes on to the next house.
  first.SetIndexBoughtedObject(1);
  Menu().bgShadowFurn0->SetActive(false);
  SetTotalStars(4);
  Menu().ShowMenu(false, true);
  EXPECT_TRUE(engine::Prefs::HasKey("TownFurnitureAnimated_1"));
  TownObject& second = Object(1);
  Advance(1.3);
  EXPECT_FALSE(second.hand->ActiveSelf()) << "after the bounce";
  Advance(0.5);
  EXPECT_TRUE(second.hand->ActiveSelf());
  EXPECT_TRUE(Blocked());
  ASSERT_TRUE(AdvanceUntil([this] { return !Blocked(); }, 6));
  EXPECT_NEAR(MapHeight(), -9, 1e-3);
  EXPECT_TRUE(AdvanceUntil([&] { return !second.hand->ActiveSelf(); }, 1)) << "four pulses";

  // Presented once: the next entry goes straight on.
  Menu().ShowMenu(false, true);
  Advance(2);
  EXPECT_FALSE(second.hand->ActiveSelf());
}

TEST_F(TownObjectTest, TheDecorationButtonShowsWhileAnAffordableObjectHasNoLook) {
  engine::Button& button = *Menu().buttonShowDecoration;
  EXPECT_FALSE(button.Owner().ActiveSelf());
  SetTotalStars(4);
  Menu().SetVisibilityOfButtonDecoration(game::MenuManagerNEW::MakeControl::None);
  EXPECT_TRUE(button.Owner().ActiveSelf()) << "a new star makes it look again";
  Advance(1.3);
  EXPECT_TRUE(button.Interactable());

  button.Click();
  EXPECT_FALSE(button.Interactable());
  Advance(1.3);
  EXPECT_TRUE(Object(0).hand->ActiveSelf()) << "object 0, the first without a look";
  EXPECT_FALSE(engine::Prefs::HasKey("TownFurnitureAnimated_0")) << "not a presentation";

  // Both looks chosen: the chooser's opening looks again and the button goes.
  Object(0).SetIndexBoughtedObject(1);
  engine::Prefs::SetInt("ShownFirstFurnAndAfterFrame", 1);
  ASSERT_TRUE(OpenChooser(1));
  EXPECT_FALSE(button.Owner().ActiveSelf());
}

// Bringing any town object into view leaves no gap under or over the map.
TEST_F(TownObjectTest, TheSlideToATownObjectKeepsTheMapOverTheWholeView) {
  Engine();
  const auto bounds = [this] { return engine::RectTransform::Of(*Menu().contentMap).WorldRect(); };
  const engine::Rect view = engine::RectTransform::Of(*Menu().contentMap->Parent()).WorldRect();
  for (int index = 0; index < static_cast<int>(Menu().townFurnObjects.size()); ++index) {
    SCOPED_TRACE(index);
    bool done = false;
    Menu().SlideMapToMiddleForFurniture(index, [&] { done = true; });
    ASSERT_TRUE(AdvanceUntil([&] { return done; }, 5));
    EXPECT_LE(bounds().y, view.y + 0.5f);
    EXPECT_GE(bounds().MaxY(), view.MaxY() - 0.5f);
  }
}

}  // namespace
}  // namespace towntest

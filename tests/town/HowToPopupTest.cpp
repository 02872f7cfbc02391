// The help popup: its booster prices, paging by next and back with its ends and without a lock,
// and its close by button and back key.
#include <gtest/gtest.h>

#include "story/data/DataManagerNEW.h"
#include "tests/support/game/TownTest.h"
#include "town/PopupHowTo.h"

namespace towntest {
namespace {

class HowToPopupTest : public TownTest {
 protected:
  game::PopupHowTo& Open() { return ShowPopup<game::PopupHowTo>("Popups/PopupHowTo"); }
  static float X(const engine::Ref<engine::SceneObject>& o) {
    return o->GetTransform().Position().x;
  }
  // Which placeholder each slide stands on: 'L', 'S' (shown), 'R', or '?' between them.
  static std::string Places(const game::PopupHowTo& p) {
    std::string places;
    for (const auto& slide : p.slayts) {
      char at = '?';
      for (size_t i = 0; i < 3; ++i) {
        // The placeholders are stored left, shown, right, so the index picks the letter. Half a
        // unit allows for rounding, and a slide in mid-move keeps its '?'.
        if (std::abs(X(slide) - X(p.placeHolders[i])) < 0.5f) at = "LSR"[i];
      }
      places += at;
    }
    return places;
  }
};

TEST_F(HowToPopupTest, ItShowsTheBoosterPricesAndPagesWithinItsFourSlides) {
  game::PopupHowTo& popup = Open();
  EXPECT_EQ(popup.textGemAmountRefresh->Text(), "x25");
  EXPECT_EQ(popup.textGemAmountDiscard->Text(), "x40");
  EXPECT_EQ(popup.textGemAmountHealthPotion->Text(), "x30");
  EXPECT_EQ(popup.textGemAmountSkill->Text(), "x50");
  EXPECT_EQ(popup.textGemAmountAddTurn->Text(), "x75");
  ASSERT_EQ(Places(popup), "SRRR");

  const std::string slides = "Popups/PopupHowTo/Panel/Slide";
  for (const char* expected : {"LSRR", "LLSR", "LLLS"}) {
    // The position of 'S' is the number of the shown slide, whose own button is tapped: "SRRR"
    // gives 0 and so Slide0/Next.
    const int shown = static_cast<int>(Places(popup).find('S'));
    ASSERT_TRUE(Do("tap " + slides + std::to_string(shown) + "/Next"));
    Advance(1.1);
    EXPECT_EQ(Places(popup), expected);
  }
  // Slides count from 0, so 3 is the last one. The handler is called directly, and nothing may
  // move.
  popup.ButtonNext_Clicked(3);
  Advance(1.1);
  EXPECT_EQ(Places(popup), "LLLS") << "next on the last slide";
  ASSERT_TRUE(Do("tap " + slides + "3/Prev"));
  Advance(1.1);
  EXPECT_EQ(Places(popup), "LLSR");
  // The second call comes while the first move is still running, and both must count: from slide 2
  // the popup ends on slide 0.
  popup.ButtonPrev_Clicked(2);
  popup.ButtonPrev_Clicked(1);
  Advance(1.1);
  EXPECT_EQ(Places(popup), "SRRR");
  popup.ButtonPrev_Clicked(0);
  Advance(1.1);
  EXPECT_EQ(Places(popup), "SRRR") << "back on the first slide";
}

TEST_F(HowToPopupTest, ANextPressedDuringAMoveStartsFromWhereTheSlidesStand) {
  game::PopupHowTo& popup = Open();
  popup.ButtonNext_Clicked(0);
  // Catches the move partway: slide 0 is leaving and slide 1 arriving, so both stand between
  // placeholders, while slides 2 and 3 have not stirred.
  Advance(0.5);
  const float between = X(popup.slayts[1]);
  EXPECT_EQ(Places(popup), "??RR");
  popup.ButtonNext_Clicked(1);
  Advance(0.05);
  EXPECT_LT(X(popup.slayts[1]), between) << "slide 1 turned round where it stood";
  Advance(1.1);
  // Two presses from slide 0 end on slide 2, so the interrupted move leaves no slide stranded
  // between places.
  EXPECT_EQ(Places(popup), "LLSR");
}

TEST_F(HowToPopupTest, TheCloseButtonAndTheBackKeyCloseItOnce) {
  for (const char* how : {"tap Popups/PopupHowTo/Panel/Close", "back"}) {
    SCOPED_TRACE(how);
    // Reset for each way of closing, so the 1 expected below belongs to this close alone.
    closed_ = 0;
    // A Ref can be asked after the close whether the popup still exists; the plain reference from
    // Open would dangle by then.
    engine::Ref<game::PopupHowTo> popup(&Open());
    ASSERT_EQ(TopPopup(), &popup->Owner());
    ASSERT_TRUE(Do(how));
    Do("frames 1");
    EXPECT_FALSE(popup);
    EXPECT_EQ(closed_, 1);
    EXPECT_TRUE(game::DataManagerNEW::CurrentBackButtonTarget().empty());
  }
}

}  // namespace
}  // namespace towntest

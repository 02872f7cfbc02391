// Tutorial bubbles on the main scene: the boosters bubble that the help button closes while it
// opens the help popup, a bubble without a text, and a skip during the opening bounce.
#include <gtest/gtest.h>

#include "tests/support/game/TownTest.h"
#include "town/PopupHowTo.h"
#include "town/PopupTutorial.h"
#include "town/TutorialManager.h"

namespace towntest {
namespace {

using game::PopupTutorial;

// Two counters keep the callbacks apart: `after_` counts the callback handed to the tutorial
// manager, while the inherited `closed_` counts the close action of a bubble the test shows
// itself.
class TutorialTest : public TownTest {
 protected:
  // Null both when no popup is open and when the top one lacks a `P`, so a false result does not
  // say that the stack is empty.
  template <class P>
  P* Top() {
    engine::SceneObject* top = TopPopup();
    return top ? top->GetComponent<P>() : nullptr;
  }
  // The boosters bubble on the help button, served by the popup queue.
  PopupTutorial& Boosters() {
    // Asked for ahead of the next statement, because there `instance()` is evaluated before the
    // `Menu()` among the arguments.
    Menu();
    game::TutorialManager::instance()->ShowTutorialPopup3_Boosters(Menu().ButtonHowTo(),
                                                                   [this] { ++after_; });
    game::PopupManager::instance()->ShowNextPopup();
    AdvanceUntil([this] { return Top<PopupTutorial>() != nullptr; }, 2);
    return *Top<PopupTutorial>();
  }
  int after_ = 0;
};

TEST_F(TutorialTest, TheBoostersBubbleClosesWithTheHelpButtonThatOpensTheHelpPopup) {
  engine::Button& help = *Menu().ButtonHowTo();
  // Noted before the bubble takes the button over, so that the return to the same parent can be
  // checked after the close.
  engine::SceneObject* bar = help.Owner().Parent();
  PopupTutorial& bubble = Boosters();
  EXPECT_EQ(help.Owner().Parent(), &bubble.Owner()) << "in front of the bubble";
  EXPECT_FALSE(help.Enabled()) << "while the text types";
  ASSERT_TRUE(AdvanceUntil([&] { return bubble.isTypeWriterCompleted; }, 5));
  EXPECT_TRUE(help.Enabled());
  ASSERT_TRUE(Do("tap-label ?"));
  EXPECT_EQ(help.Owner().Parent(), bar);
  EXPECT_EQ(after_, 1);
  EXPECT_TRUE(Top<game::PopupHowTo>()) << "the help button did its own work too";
  EXPECT_FALSE(Top<PopupTutorial>());
}

TEST_F(TutorialTest, ABubbleWithoutATextIsCompleteAtOnce) {
  Menu();
  auto& layer = *game::PopupManager::instance()->resultPopupParent;
  auto& bubble =
      engine::Template<PopupTutorial>("Popups/Tutorial/TutorialBoosters").Instantiate(&layer);
  // Cleared before `Init`, so neither `Init` nor `Show` finds a text to type. No time is advanced
  // before the checks, so completion must come within those two calls.
  bubble.tmpText = {};
  bubble.Init(game::TutorialHelper{}).Show([this] { ++closed_; });
  EXPECT_TRUE(bubble.isTypeWriterCompleted);
  EXPECT_TRUE(bubble.defaultCloseButton->Enabled());
  ASSERT_TRUE(Do("back"));
  EXPECT_EQ(closed_, 1);
}

TEST_F(TutorialTest, ASkipDuringTheBounceLetsTheTextTypeInAndAnyCloseCloseAtOnce) {
  PopupTutorial& bubble = Boosters();
  const std::string text = bubble.tmpTextFirstValue;
  ASSERT_FALSE(text.empty());
  ASSERT_TRUE(Do("back")) << "during the bounce: a skip";
  EXPECT_TRUE(bubble.isTypeWriterCompleted);
  EXPECT_EQ(TopPopup(), &bubble.Owner()) << "kept open, on the stack once";
  Advance(0.6);
  EXPECT_TRUE(bubble.tmpText->IsTyping()) << "typed in after the bounce";
  // `bubble` is a plain reference and must not be used once the popup is destroyed; the Ref, taken
  // while it lives, can still be asked.
  engine::Ref<PopupTutorial> alive(&bubble);
  ASSERT_TRUE(Do("back"));
  Advance(0.1);
  EXPECT_FALSE(alive);
  EXPECT_EQ(after_, 1);
}

}  // namespace
}  // namespace towntest

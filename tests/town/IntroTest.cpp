// The first-run intro of a first start, on the virtual clock: what waits for a tap, what advances
// by itself and when, its hand-over to the town's first run, and the back key meanwhile.
#include <gtest/gtest.h>

#include "engine/Prefs.h"
#include "tests/support/game/TownTest.h"
#include "town/PopupIntro.h"
#include "town/PopupWarningQuitGame.h"

namespace towntest {
namespace {

class IntroTest : public TownTest {
 protected:
  // Set in the constructor, so it is in place before a test body first calls Engine().
  IntroTest() { townIntroductionsSeen_ = false; }
  // The intro of this first start.
  game::PopupIntro& Intro() {
    Engine();
    // Looked up once and kept. Once the intro has closed, tests must ask intro_ itself, because
    // this method would search again and dereference an empty ref.
    if (!intro_) {
      engine::SceneObject* shown = Engine().FindByPath("Popups/PopupIntro");
      intro_ =
          engine::Ref<game::PopupIntro>(shown ? shown->GetComponent<game::PopupIntro>() : nullptr);
    }
    return *intro_;
  }
  static float Alpha(const game::PopupIntro::Group& group) { return group->Alpha(); }
  static float Y(const game::PopupIntro::Object& o) { return o->GetTransform().Position().y; }
  void Tap(const std::string& button) { Do("tap Popups/PopupIntro/" + button + "/Next"); }

  engine::Ref<game::PopupIntro> intro_;
};

TEST_F(IntroTest, WithoutATapItStaysOnTheFirstPanel) {
  game::PopupIntro& intro = Intro();
  Advance(0.55);
  EXPECT_FLOAT_EQ(Alpha(intro.canvasGroup1), 1) << "the first text fades in over 0.5 s";
  // Longer than the 4.8 s that panels 2 and 3 take together in the next test, so a panel that
  // advanced without the tap would show.
  Advance(10);
  EXPECT_FLOAT_EQ(Alpha(intro.canvasGroupImage1), 1);
  EXPECT_EQ(Alpha(intro.canvasGroup23), 0);
  EXPECT_FALSE(intro.particleSystemOldTown->ActiveSelf());
}

TEST_F(IntroTest, ThePanelsAdvanceByTapsAndByTimeToTheTownsFirstRun) {
  game::PopupIntro& intro = Intro();
  Advance(0.6);
  // Seconds since the last tap: the checks stand 0.05 s before and after each step.
  double since = 0;
  // Takes a time since the last tap and advances by the difference: at(0.7) and then at(0.8) moves
  // 0.1 s. Times must therefore rise between two taps.
  auto at = [&](double t) {
    Advance(t - since);
    since = t;
  };
  auto tap = [&](const std::string& button) {
    Tap(button);
    since = 0;
  };
  tap("Text1");
  EXPECT_FALSE(intro.canvasGroup1->Interactable());
  at(0.7);
  EXPECT_EQ(Alpha(intro.canvasGroup23), 0) << "panel 2 begins 0.75 s after the tap";
  at(0.8);
  EXPECT_GT(Alpha(intro.canvasGroup23), 0);
  // Panel 2 begins at 0.75 s, so its particles are due at 0.75 + 0.95 = 1.7 s, between this check
  // and the next.
  at(1.65);
  EXPECT_FALSE(intro.particleSystemOldTown->ActiveSelf());
  at(1.75);
  EXPECT_TRUE(intro.particleSystemOldTown->ActiveSelf()) << "0.95 s into panel 2";
  // Panel 3 is due at 0.75 + 2 = 2.75 s. Its own 0.95 s step then falls at 3.7 s, which the checks
  // at 3.65 and 3.75 enclose.
  at(2.7);
  EXPECT_EQ(Alpha(intro.canvasGroup23New), 0) << "panel 3 begins 2 s after panel 2";
  EXPECT_FLOAT_EQ(Alpha(intro.canvasGroup23Old), 1);
  at(2.8);
  EXPECT_GT(Alpha(intro.canvasGroup23New), 0);
  EXPECT_LT(Alpha(intro.canvasGroup23Old), 1);
  at(3.65);
  EXPECT_TRUE(intro.particleSystemOldTown->ActiveSelf());
  at(3.75);
  EXPECT_FALSE(intro.particleSystemOldTown->ActiveSelf()) << "0.95 s into panel 3";
  // 1.55 s into panel 3 the new picture is full, but the button's 2 s fade lasts until 4.75 s.
  at(4.3);
  EXPECT_FLOAT_EQ(Alpha(intro.canvasGroup23New), 1);
  EXPECT_LT(Alpha(intro.canvasGroup23ButtonNext), 1) << "the next button takes 2 s";
  at(4.8);
  EXPECT_FLOAT_EQ(Alpha(intro.canvasGroup23ButtonNext), 1);

  tap("Next3");
  at(0.8);
  EXPECT_GT(Alpha(intro.canvasGroup4), 0) << "panel 4 began";
  // Panel 4 begins 0.75 s after this tap and panel 5 at 0.75 + 3.75 = 4.5 s, so the two checks
  // stand at 4.45 and 4.55 s.
  at(0.75 + 3.7);
  EXPECT_FLOAT_EQ(Alpha(intro.canvasGroupImage4), 1);
  at(0.75 + 3.8);
  EXPECT_LT(Alpha(intro.canvasGroupImage4), 1) << "panel 5 begins 3.75 s after panel 4";
  const double panel5 = 0.75 + 3.75;
  // Kept from before any rise, for the check after the loop that Alyx ended higher.
  const float low = Y(intro.transformAlyx);
  struct Rise {
    game::PopupIntro::Object who;
    double after;
  };
  // The order matters, since the clock only goes forward: the rises start 0.7 s apart, at 0.8, 1.5
  // and 2.2 s into panel 5.
  for (const Rise& rise : {Rise{intro.transformAlyx, 0.8}, Rise{intro.transformValeria, 1.5},
                           Rise{intro.transformRobert, 2.2}}) {
    // Read before the clock moves on, so equality just before the figure's own time shows that it
    // stayed still during the earlier rises.
    const float start = Y(rise.who);
    at(panel5 + rise.after - 0.05);
    EXPECT_EQ(Y(rise.who), start) << rise.who->Name() << " waits";
    at(panel5 + rise.after + 0.05);
    EXPECT_GT(Y(rise.who), start) << rise.who->Name() << " rises";
  }
  // Alyx has had 2.05 s to reach the placeholder, and the button is still 0.05 s away.
  at(panel5 + 2.85);
  EXPECT_NEAR(Y(intro.transformAlyx), Y(intro.placeHolderAlyx), 0.5f);
  EXPECT_GT(Y(intro.transformAlyx), low);
  EXPECT_EQ(Alpha(intro.canvasGroup5ButtonNext), 0);
  at(panel5 + 2.95);
  EXPECT_GT(Alpha(intro.canvasGroup5ButtonNext), 0) << "the last next button follows at 2.9 s";
  // Gives the button 1.6 s from its start to fade in before it is tapped.
  at(panel5 + 4.5);

  tap("Next5");
  // The intro goes about 1.5 s after the tap. The key must be absent before that and present after
  // it, so the town's first run cannot start under the intro.
  at(1.45);
  EXPECT_TRUE(intro_) << "until the last picture has faded out";
  EXPECT_FALSE(engine::Prefs::HasKey("AppfirstInitialized"));
  at(1.55);
  EXPECT_FALSE(intro_);
  EXPECT_TRUE(engine::Prefs::HasKey("AppfirstInitialized")) << "the town's first run began";
  EXPECT_TRUE(Blocked());
}

TEST_F(IntroTest, TheBackKeyDuringTheIntroAsksBeforeQuitting) {
  Intro();
  Advance(0.6);
  ASSERT_TRUE(Do("back"));
  engine::SceneObject* top = TopPopup();
  ASSERT_TRUE(top);
  EXPECT_TRUE(top->GetComponent<game::PopupWarningQuitGame>());
  EXPECT_TRUE(intro_) << "the intro stays";
}

}  // namespace
}  // namespace towntest

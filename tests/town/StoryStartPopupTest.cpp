// The story-start popups: the first story's four slides, the back key accepting on any slide,
// a three-slide introduction without its clouds, and the generic popup's accept and dismiss.
#include <gtest/gtest.h>

#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/document/Template.h"
#include "engine/ui/UiInput.h"
#include "story/data/CurrentGameDatas.h"
#include "story/popups/PopupManager.h"
#include "tests/support/game/TownTest.h"
#include "town/PopupGameStart.h"
#include "town/PopupGameStartSlaytOthers.h"
#include "town/PopupGameStartSlaytVezi.h"

namespace towntest {
namespace {

using game::FrameScript;

class StoryStartPopupTest : public TownTest {
 protected:
  // Creates a popup straight from its template, under the parent the game uses for its popups,
  // without a tap on a frame. The caller still has to run Init and then Show, and gets the accept
  // callback into its own hands. The game is started first because the popup manager's instance is
  // dereferenced.
  template <class T>
  T& Make(const std::string& path) {
    Engine();
    return engine::Template<T>(path).Instantiate(
        game::PopupManager::instance()->resultPopupParent.Get());
  }
};

TEST_F(StoryStartPopupTest, TheFirstStoryIsAcceptedOnItsLastSlideAndItsLifeStartsAfterTheBounce) {
  ASSERT_TRUE(Do("tap " + FramePath(0)));
  auto* popup = TopPopup()->GetComponent<game::PopupGameStartSlaytVezi>();
  ASSERT_TRUE(popup);
  // Slides 1 to 3 lie in one container and the fourth in another. The third tap therefore hides
  // the first container and shows the second, as the two checks after the loop expect. Each slide
  // gets 1.6 s before its button is tapped.
  for (int slide = 1; slide <= 3; ++slide) {
    Advance(1.6);
    ASSERT_TRUE(
        Do("tap Popups/PopupGameStartVezi/Panel/Slide" + std::to_string(slide) + "/Button"));
  }
  EXPECT_FALSE(popup->transformVezi123->ActiveSelf());
  EXPECT_TRUE(popup->transformVezi4->ActiveSelf());
  Advance(2.5);
  EXPECT_FLOAT_EQ(popup->canvasGroup4->Alpha(), 1);
  ASSERT_TRUE(Do("tap-label START LIFE"));
  // Stored before the popup is gone and the life starts; the bounce takes every input meanwhile.
  EXPECT_TRUE(engine::Prefs::HasKey(FrameScript::PopupAcceptedKey(0)));
  // Right after the tap the popup is gone, but the menu is still the active panel and input is
  // off. The life begins within the next 0.55 s.
  EXPECT_FALSE(TopPopup());
  EXPECT_EQ(Menu().activePanel, Panel::Menu);
  EXPECT_FALSE(engine::UiInput::Enabled());
  Advance(0.55);
  EXPECT_EQ(Menu().activePanel, Panel::GamePlay);
  EXPECT_EQ(game::CurrentGameDatas::currentHouseIndex, 0);
}

TEST_F(StoryStartPopupTest, TheBackKeyAcceptsOnTheFirstSlideAndLaterTapsStartTheLifeAtOnce) {
  Engine();
  // House 1 is opened without playing house 0: it counts as already presented, the last finished
  // house is set to 0, and the refresh then unlocks the frame from these values.
  engine::Prefs::SetInt(FrameScript::PresentedKey(1), 1);
  game::DataManagerNEW::SetLastSuccessFrameIndex(0);
  Frame(1).RefreshFrame();
  Frame(1).ButtonFrame_Clicked();
  ASSERT_TRUE(TopPopup() && TopPopup()->GetComponent<game::PopupGameStartSlaytOthers>());
  ASSERT_TRUE(Do("back"));
  EXPECT_TRUE(engine::Prefs::HasKey(FrameScript::PopupAcceptedKey(1)));
  ASSERT_TRUE(AdvanceUntil([this] { return Menu().activePanel == Panel::GamePlay; }, 1));
  Menu().BackButton_Clicked();
  Advance(3);
  // The acceptance stored by the first visit is still there, so this tap skips the slides and goes
  // straight to the life.
  Frame(1).ButtonFrame_Clicked();
  EXPECT_FALSE(TopPopup());
  Advance(0.55);
  EXPECT_EQ(Menu().activePanel, Panel::GamePlay);
}

TEST_F(StoryStartPopupTest, AThreeSlideIntroductionPlaysWithoutItsCloudsAndThoughts) {
  auto& popup = Make<game::PopupGameStartSlaytOthers>("Popups/IntroPopups/PopupGameStartAlyx");
  // The list holds the addresses of the popup's own fields, so the loop empties the fields
  // themselves and not copies. It runs before Init and Show, so the whole introduction has to cope
  // with the empty references.
  for (auto* group : {&popup.canvasGroupImage2CloudSmall, &popup.canvasGroupImage2CloudBig,
                      &popup.canvasGroupImage2Think, &popup.canvasGroupImage3CloudSmall,
                      &popup.canvasGroupImage3CloudBig, &popup.canvasGroupImage3Think}) {
    *group = nullptr;
  }
  int started = 0;
  popup.Init(1).Show([&] { ++started; });
  Advance(1.5);
  popup.Next1_Clicked();
  Advance(2.5);
  EXPECT_FLOAT_EQ(popup.canvasGroup2->Alpha(), 1);
  EXPECT_FLOAT_EQ(popup.canvasGroup1->Alpha(), 0);
  popup.Next2_Clicked();
  Advance(2.5);
  EXPECT_FLOAT_EQ(popup.canvasGroup3->Alpha(), 1);
  EXPECT_FLOAT_EQ(popup.canvasGroupImage3->Alpha(), 1);
  ASSERT_TRUE(Do("tap-label START LIFE"));
  EXPECT_EQ(started, 1);
}

TEST_F(StoryStartPopupTest, TheGenericPopupStartsTheLifeOnlyWhenAcceptedAndScalesInOnRealTime) {
  const std::string key = FrameScript::PopupAcceptedKey(3);
  int started = 0;
  // Dismissed: nothing stored, nothing started.
  auto& dismissed = Make<game::PopupGameStart>("Popups/IntroPopups/PopupGameStart");
  // The last argument, 3, picks the character to show and also the key under which the acceptance
  // is stored, so it must agree with the key above.
  dismissed.Init("Robert's Family", "A big family.", 3).Show([&] { ++started; });
  EXPECT_EQ(dismissed.textTitle->Text(), "Robert's Family");
  EXPECT_EQ(dismissed.textMessage->Text(), "A big family.");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(dismissed.characters[i]->ActiveSelf(), i == 3) << i;
  ASSERT_TRUE(Do("tap-label \u2715"));
  EXPECT_FALSE(TopPopup());
  EXPECT_FALSE(engine::Prefs::HasKey(key));
  EXPECT_EQ(started, 0);

  // With scaled time stopped the popup still scales in and sounds 0.1 s after its show.
  engine::Time::SetTimeScale(0);
  auto& accepted = Make<game::PopupGameStart>("Popups/IntroPopups/PopupGameStart");
  // Counted before the show. At 0.05 s the count must be unchanged, and at 0.65 s it is one higher
  // and the panel has reached full size.
  const int sounds = Plays("Sounds/popup");
  accepted.Init("Robert's Family", "A big family.", 3).Show([&] { ++started; });
  Advance(0.05);
  EXPECT_EQ(Plays("Sounds/popup"), sounds);
  Advance(0.6);
  EXPECT_EQ(Plays("Sounds/popup"), sounds + 1);
  EXPECT_FLOAT_EQ(accepted.panel->GetTransform().LocalScale().x, 1);
  engine::Time::SetTimeScale(1);
  ASSERT_TRUE(Do("back"));
  EXPECT_TRUE(engine::Prefs::HasKey(key));
  // The counter is shared by both popups. It was still 0 after the dismissal, so this 1 comes from
  // the accepted one.
  EXPECT_EQ(started, 1);
}

}  // namespace
}  // namespace towntest

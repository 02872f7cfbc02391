// The town map on the main scene: the map slider, the frames' locks and stars, the opening chain
// after a life, the first start's slides and tutorials, the continue-life button and the
// star-count panel.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "story/data/CurrentGameDatas.h"
#include "story/data/GameProggressSaveData.h"
#include "tests/support/game/TownTest.h"
#include "town/PopupGameStartSlaytOthers.h"
#include "town/PopupTutorial.h"
#include "town/ProgressBarStar.h"

namespace towntest {
namespace {

using game::DataManagerNEW;
using game::FrameScript;

class TownMapTest : public TownTest {
 protected:
  // The flying stars, under the fly-ins' parent.
  std::vector<engine::SceneObject*> FlyingStars() {
    // Searches only the direct children of the top bar. A star that has landed can still be a
    // child while its destruction is pending, so such stars are left out; otherwise the list would
    // hold stars whose flight is over.
    std::vector<engine::SceneObject*> stars;
    engine::SceneObject* bar = Engine().FindByPath("TopBar");
    for (size_t i = 0; i < bar->ChildCount(); ++i) {
      if (bar->Child(i).Name() == "StarFly" && !bar->Child(i).IsDestroyPending()) {
        stars.push_back(&bar->Child(i));
      }
    }
    return stars;
  }
  static float Y(const engine::SceneObject& o) { return o.GetTransform().Position().y; }
};

class FirstStartTest : public TownMapTest {
 protected:
  // Cleared in the constructor, so the flag is already off when the test body first starts the
  // game and the introductions are still to come.
  FirstStartTest() { townIntroductionsSeen_ = false; }
};

TEST_F(TownMapTest, TheSliderReachesEachHousesHeightInItsTimeWithItsSound) {
  // The map starts at house 0's height, from which the first slide's time is worked out.
  ASSERT_NEAR(MapHeight(), -9, 1e-3);
  struct Case {
    int house;
    float height;
  };
  // House -1 lies before the first and goes to height 0. House 20 lies past the last and stops at
  // -63.3, the height of house 9. Each case starts where the one before it ended.
  for (const Case& c : {Case{4, -23}, Case{-1, 0}, Case{20, -63.3f}, Case{8, -56.2f}}) {
    SCOPED_TRACE(c.house);
    // A slide takes 0.15 s for each unit of height: from -9 to -23 is 14 units, so 2.1 s. The test
    // looks 0.05 s before and 0.05 s after that moment.
    const double seconds = std::fabs(MapHeight() - c.height) * 0.15;
    const int sounds = Plays("Sounds/slide");
    const double start = engine::Time::RealTimeSinceStart();
    bool done = false;
    Menu().MapSlider(c.house, [&] { done = true; });
    Advance(seconds - 0.05);
    EXPECT_FALSE(done);
    Advance(0.1);
    EXPECT_TRUE(done);
    EXPECT_NEAR(MapHeight(), c.height, 1e-3);
    ASSERT_EQ(Plays("Sounds/slide"), sounds + 1);
    const double soundAt = engine::AudioSystem::Current().Played().back().at - start;
    EXPECT_NEAR(soundAt, seconds >= 0.5 ? 0.5 : 0.1, 0.05);
  }
  // A slide asked for while the map moves waits for it, then runs, in the order asked.
  std::vector<std::pair<int, float>> ended;  // (house, height) at each completion
  // The house is captured by value because the parameter is gone once this function returns, long
  // before the slide ends. The list is captured by reference and outlives the slides.
  auto end = [&](int house) { return [&, house] { ended.emplace_back(house, MapHeight()); }; };
  Menu().MapSlider(0, end(0));
  // The slide to house 0 covers 47.2 units, about 7 s, so the map is still moving when the next
  // two are asked for. All three together take about 21 s, within the 30 s allowed.
  Advance(0.1);
  Menu().MapSlider(9, end(9));
  Menu().MapSlider(4, end(4));
  ASSERT_TRUE(AdvanceUntil([&] { return ended.size() == 3 && !MapMoving(); }, 30));
  const float heights[] = {-9, -63.3f, -23};
  for (size_t i = 0; i < ended.size(); ++i) {
    EXPECT_EQ(ended[i].first, (std::array{0, 9, 4})[i]);
    EXPECT_NEAR(ended[i].second, heights[i], 1e-3) << i;
  }
  EXPECT_NEAR(MapHeight(), -23, 1e-3);
  // The developer hook slides by its own table from then on.
  Menu().testListSlideMapTargetPositionY[2] = -30;
  Menu().ChangeActivityOfDisablePanel(true);
  Menu().Test_MapSlider(2);
  EXPECT_FALSE(Blocked());
  ASSERT_TRUE(AdvanceUntil([this] { return !MapMoving(); }, 10));
  EXPECT_NEAR(MapHeight(), -30, 1e-3);
  EXPECT_FLOAT_EQ(Menu().listSlideMapTargetPositionY[2], -30);
}

TEST_F(TownMapTest, BeforeAnyFinishedHouseOnlyFrame0IsOpenAndItIsNeverPresented) {
  // -1 stands for no finished house, so the house after it, the one that may be played, is house
  // 0.
  EXPECT_EQ(DataManagerNEW::LastSuccessFrameIndex(), -1);
  EXPECT_TRUE(Frame(0).isFrameUnlocked);
  EXPECT_FALSE(Frame(0).lockBG->ActiveSelf());
  EXPECT_FLOAT_EQ(Frame(0).grayableImages[0]->Alpha(), 1);
  EXPECT_FALSE(engine::Prefs::HasKey(FrameScript::PresentedKey(0)));
  for (int house = 1; house < 10; ++house) {
    EXPECT_FALSE(Frame(house).isFrameUnlocked) << house;
    EXPECT_TRUE(Frame(house).lockBG->ActiveSelf()) << house;
    // A locked picture is kept at the smallest step above zero, not at zero.
    EXPECT_FLOAT_EQ(Frame(house).grayableImages[1]->Alpha(), 1.0f / 255) << house;
  }
  // A locked frame takes taps without an answer.
  const int bounces = Plays("Sounds/bounce");
  Frame(1).ButtonFrame_Clicked();
  Advance(0.5);
  EXPECT_FALSE(TopPopup());
  EXPECT_EQ(Plays("Sounds/bounce"), bounces);
  // The stars shown, and the count kept, follow the argument.
  for (int stars : {0, 2, 3, 1}) {
    // The last round goes from three stars down to one, so stars must be taken back as well as
    // added.
    Frame(0).SetStars(stars);
    EXPECT_EQ(Stars(0), stars);
    for (size_t i = 0; i < 3; ++i) {
      // In each pair exactly one of the empty and the full star is active.
      EXPECT_NE(Frame(0).starsEmpty[i]->Owner().ActiveSelf(),
                Frame(0).starsFull[i]->Owner().ActiveSelf());
    }
    EXPECT_EQ(engine::Prefs::GetInt(FrameScript::StarsShownKey(0), -1), stars);
  }
}

// House 2 finished with three stars, one of them shown before.
TEST_F(TownMapTest, AfterALifeNewStarsFlyToTheFrameAndTheNextHouseOpensOnce) {
  // Its frame showed the star of an earlier life; the life just played earned two more.
  SetStars(2, {1, 0, 0});
  DataManagerNEW::SetLastSuccessFrameIndex(2);
  engine::Prefs::SetInt(FrameScript::PresentedKey(2), 1);
  Frame(2).RefreshFrame();
  SetStars(2, {1, 1, 1});
  // Tells the chain which house was just played, and so where the map goes first.
  game::CurrentGameDatas::currentHouseIndex = 2;
  // Town object 0, which three stars afford, was presented before.
  engine::Prefs::SetInt("TownFurnitureAnimated_0", 1);
  const int gems = DataManagerNEW::Diamonds();
  Menu().ShowMenu(true, true);
  EXPECT_TRUE(Blocked());
  Advance(0.1);
  ASSERT_TRUE(AdvanceUntil([this] { return !MapMoving(); }, 5));
  EXPECT_NEAR(MapHeight(), -14.3f, 1e-3);
  // The stars start about half a second after the map stops: none at 0.45 s, and some within the
  // next 0.2 s.
  Advance(0.45);
  EXPECT_TRUE(FlyingStars().empty());
  EXPECT_EQ(engine::Prefs::GetInt(FrameScript::StarsShownKey(2)), 1);
  ASSERT_TRUE(AdvanceUntil([this] { return !FlyingStars().empty(); }, 0.2));
  // Stored before the flight; the reward bar claims its first step at its start.
  EXPECT_EQ(engine::Prefs::GetInt(FrameScript::StarsShownKey(2)), 3);
  EXPECT_EQ(game::ProgressBarStar::CollectedStarRewardedIndex(), 1);
  EXPECT_EQ(DataManagerNEW::Diamonds(), gems + 100);
  Advance(1.3);
  const auto stars = FlyingStars();
  ASSERT_EQ(stars.size(), 2u);
  // On the second and third empty stars (the frame floats by up to 5).
  for (size_t i = 0; i < 2; ++i) {
    // The first star was full before, so the two flying ones belong to the empty stars at 1 and 2,
    // hence the shift by one.
    EXPECT_NEAR(Y(*stars[i]), Y(Frame(2).starsEmpty[i + 1]->Owner()), 5);
    EXPECT_NEAR(stars[i]->GetTransform().Position().x,
                Frame(2).starsEmpty[i + 1]->Owner().GetTransform().Position().x, 1);
  }
  // The frame still shows one star although three are already stored; it changes only when the
  // flight ends.
  EXPECT_EQ(Stars(2), 1);
  ASSERT_TRUE(AdvanceUntil([] { return Stars(2) == 3; }, 3));
  // Then the map goes on to house 3, whose frame presents itself: lock open, colour, hand.
  ASSERT_TRUE(AdvanceUntil([this] { return Frame(3).hand->ActiveSelf(); }, 10));
  EXPECT_NEAR(MapHeight(), -21.1f, 1e-3);
  EXPECT_TRUE(engine::Prefs::HasKey(FrameScript::PresentedKey(3)));
  EXPECT_TRUE(Frame(3).isFrameUnlocked);
  EXPECT_FALSE(Frame(3).lockBG->ActiveSelf());
  EXPECT_FLOAT_EQ(Frame(3).grayableImages[1]->Alpha(), 1);
  EXPECT_FALSE(Blocked());
  // The next entry with the chain shows nothing again.
  Menu().ShowMenu(true, true);
  Advance(5);
  EXPECT_TRUE(FlyingStars().empty());
  EXPECT_FALSE(Frame(3).hand->ActiveSelf());
  EXPECT_FALSE(Frame(3).lockBG->ActiveSelf());
  EXPECT_FALSE(Blocked());
}

TEST_F(TownMapTest, WithoutNewStarsTheMapSlidesToTheNextHouseAndRefreshesItHalfASecondLater) {
  Engine();
  SetStars(0, {1, 0, 0});
  // The count shown equals the one star earned, so nothing is new and the flight is left out.
  engine::Prefs::SetInt(FrameScript::StarsShownKey(0), 1);
  engine::Prefs::SetInt(FrameScript::PresentedKey(1), 1);
  // The frame is not refreshed here, so it stays locked on screen until the chain gets to it.
  DataManagerNEW::SetLastSuccessFrameIndex(0);
  game::CurrentGameDatas::currentHouseIndex = 0;
  Menu().ShowMenu(true, true);
  Advance(0.1);
  ASSERT_TRUE(AdvanceUntil([this] { return !MapMoving(); }, 5));
  EXPECT_NEAR(MapHeight(), -12.5f, 1e-3);
  // The frame is still locked 0.4 s after the map stops and open at 0.55 s, which encloses the
  // half second.
  Advance(0.4);
  EXPECT_FALSE(Frame(1).isFrameUnlocked);
  Advance(0.15);
  EXPECT_TRUE(Frame(1).isFrameUnlocked);
  EXPECT_FALSE(Frame(1).lockBG->ActiveSelf());
  EXPECT_FALSE(Frame(1).hand->ActiveSelf()) << "presented before";
  EXPECT_FALSE(Blocked());
  EXPECT_TRUE(FlyingStars().empty());
}

TEST_F(TownMapTest, TheContinueButtonOpensTheHouseAfterTheLastSuccessfulOne) {
  Engine();
  auto& group = *Menu().canvasGroupButtonContinueLife;
  EXPECT_FLOAT_EQ(group.Alpha(), 0) << "no life was ever launched";
  EXPECT_FALSE(Menu().buttonContinueLife->Interactable());
  // The value stored is 0, and that is enough: the button shows once a life has been launched,
  // whichever house it was.
  engine::Prefs::SetInt("c_launch_life", 0);
  engine::Prefs::SetInt(FrameScript::PresentedKey(1), 1);
  DataManagerNEW::SetLastSuccessFrameIndex(0);
  Frame(1).RefreshFrame();
  Menu().SetVisibilityOfButtonContinueLife();
  Advance(1.3);
  EXPECT_FLOAT_EQ(group.Alpha(), 1);
  ASSERT_TRUE(Do("tap Town/Menu/ContinueLife"));
  EXPECT_TRUE(Blocked());
  ASSERT_TRUE(AdvanceUntil([this] { return TopPopup() != nullptr; }, 5));
  EXPECT_TRUE(TopPopup()->GetComponent<game::PopupGameStartSlaytOthers>());
  // House 0 was the last one finished, so the map stands at house 1's height and the popup is that
  // house's introduction.
  EXPECT_NEAR(MapHeight(), -12.5f, 1e-3);
  EXPECT_FALSE(Blocked());
  ASSERT_TRUE(Do("back"));
  ASSERT_TRUE(AdvanceUntil([this] { return Menu().activePanel == Panel::GamePlay; }, 2));

  // With every house finished the map goes to the last frame and opens nothing.
  Menu().BackButton_Clicked();
  Advance(3);
  // House 9 is the last, so there is no house after it. The map stops at its height, and the
  // blocker still has to be lifted although no popup opens.
  DataManagerNEW::SetLastSuccessFrameIndex(9);
  Menu().ButtonContinueLife_Clicked();
  ASSERT_TRUE(AdvanceUntil([this] { return !Blocked(); }, 15));
  EXPECT_NEAR(MapHeight(), -63.3f, 1e-3);
  EXPECT_FALSE(TopPopup());
  EXPECT_EQ(Menu().activePanel, Panel::Menu);
}

TEST_F(TownMapTest, ANewStarShowsTheStarCountInTheGemCountersPlaceForAWhile) {
  Engine();
  SetStars(0, {1, 1, 0});
  auto& layout = *Menu().horizontalLayoutGroupGemandSarPanel;
  engine::SceneObject& starPanel = Menu().collectedStarPanel->Owner();
  engine::SceneObject& gems = Menu().diamondsPanel->Owner();
  // The two panels must stand apart at first, or their meeting below would prove nothing.
  ASSERT_NE(starPanel.GetTransform().LocalPosition().x, gems.GetTransform().LocalPosition().x);
  game::GameProggressSaveData::OnGameProggresDataChanged.Invoke();
  // The layout is off while the panels move, because a working layout group sets the places of its
  // children itself.
  EXPECT_FALSE(layout.Enabled());
  Advance(0.3);
  EXPECT_FLOAT_EQ(starPanel.GetTransform().LocalPosition().x,
                  gems.GetTransform().LocalPosition().x);
  // The old total is still shown when the panel arrives; the new one follows within the next 2 s.
  EXPECT_EQ(Menu().collectedStarPanelValue->Text(), "0");
  Advance(2);
  EXPECT_EQ(Menu().collectedStarPanelValue->Text(), "2");
  ASSERT_TRUE(AdvanceUntil([&] { return layout.Enabled(); }, 3));
  Advance(1.5);
  EXPECT_NE(starPanel.GetTransform().LocalPosition().x, gems.GetTransform().LocalPosition().x);
  EXPECT_FLOAT_EQ(Menu().collectedStarPanel->Alpha(), 1) << "on the menu both stay";
  EXPECT_FLOAT_EQ(Menu().diamondsPanel->image->Alpha(), 1);
}

TEST_F(TownMapTest, TheStarCountShowsTheSavedTotalWhenTheGameStartsAgain) {
  // The stars are not next to each other, so the total has to add the row up. After the restart
  // only the saved data can supply the 2.
  SetStars(4, {1, 0, 1});
  DataManagerNEW::SaveGameProgressData();
  EndEngine();
  Engine();
  EXPECT_EQ(Menu().collectedStarPanelValue->Text(), "2");
}

TEST_F(FirstStartTest, TheTownSlidesToHouse4AndBackThenWelcomesAndLaterPointsAtFrame0) {
  Engine();
  EXPECT_FALSE(engine::Prefs::HasKey("AppfirstInitialized")) << "the intro comes first";
  ASSERT_TRUE(PlayIntro());
  EXPECT_TRUE(engine::Prefs::HasKey("AppfirstInitialized"));
  EXPECT_TRUE(Blocked());
  // The way to house 4 takes 2.1 s, so at 3 s the map is still resting there before it turns back.
  Advance(3);
  EXPECT_NEAR(MapHeight(), -23, 1e-3);
  ASSERT_TRUE(AdvanceUntil([this] { return TopPopup() != nullptr; }, 8));
  EXPECT_NEAR(MapHeight(), -9, 1e-3);
  EXPECT_TRUE(TopPopup()->GetComponent<game::PopupTutorial>());
  // This key is stored while the bubble is still open. The key of the frame 0 bubble below is
  // stored only after that bubble has closed.
  EXPECT_TRUE(engine::Prefs::HasKey("ShowedTutorialWelcome"));
  EXPECT_TRUE(Blocked());
  EXPECT_EQ(Frame(0).Owner().Parent(), TopPopup()) << "frame 0 in front of the bubble";
  ASSERT_TRUE(Do("back"));
  ASSERT_TRUE(Do("back"));
  Advance(0.2);
  EXPECT_FALSE(TopPopup());
  EXPECT_FALSE(Blocked());
  // The frame was moved under the popup to be drawn in front, and has to return to the map when
  // the popup closes, or it would no longer move with the map.
  EXPECT_EQ(Frame(0).Owner().Parent(), Menu().contentMap.Get());

  // A later menu entry with no house finished: the hand bubble on frame 0, once.
  Menu().ShowMenu(false, true);
  EXPECT_TRUE(Blocked());
  ASSERT_TRUE(AdvanceUntil([this] { return TopPopup() != nullptr; }, 3));
  EXPECT_FALSE(engine::Prefs::HasKey("ShowedTutorialFirstFrame"));
  ASSERT_TRUE(Do("back"));
  ASSERT_TRUE(Do("back"));
  Advance(0.2);
  EXPECT_FALSE(Blocked());
  EXPECT_TRUE(engine::Prefs::HasKey("ShowedTutorialFirstFrame"));
  // With both keys stored, a further entry shows no bubble and leaves the blocker off.
  Menu().ShowMenu(false, true);
  Advance(3);
  EXPECT_FALSE(TopPopup());
  EXPECT_FALSE(Blocked());
}

}  // namespace
}  // namespace towntest

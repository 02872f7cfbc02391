// Whole lives played through the headless driver on the authored content, as a player taps.
#include <gtest/gtest.h>

#include "story/DataManagerNEW.h"
#include "story/GameProggressSaveData.h"
#include "story/PopupGameFinish.h"
#include "tests/story/GameplayTestSupport.h"

namespace gameplaytest {
namespace {

using A = game::EditorUtil::Attribute;

class GameplayLifeTest : public GameplayTest {};

TEST_F(GameplayLifeTest, ExploreHouse0) {
  OpenHouse(0);
  ASSERT_TRUE(PlayUntilLifeEnds(Thrive));
  auto* finish = TopPopup()->GetComponent<game::PopupGameFinish>();
  ASSERT_TRUE(finish);
  Advance(3);
  std::cerr << TextAt(PathOf(finish->textTitle->Owner())) << " stars "
            << finish->starCounterCompleted << " gems " << game::DataManagerNEW::Diamonds()
            << " hp " << Attribute(0, A::hp) << " turns " << House(0).localStoryData.remainingTurn
            << "\n";
  for (auto& e : AnalyticsEvents()) std::cerr << e << "\n";
  for (auto& l : log_.Lines()) std::cerr << "LOG " << l << "\n";
}

TEST_F(GameplayLifeTest, ExploreDeath) {
  OpenHouse(0);
  ASSERT_TRUE(PlayUntilLifeEnds(Perish));
  auto* finish = TopPopup()->GetComponent<game::PopupGameFinish>();
  ASSERT_TRUE(finish);
  Advance(3);
  std::cerr << TextAt(PathOf(finish->textTitle->Owner())) << " stars "
            << finish->starCounterCompleted << " gems " << game::DataManagerNEW::Diamonds()
            << " hp " << Attribute(0, A::hp) << " turns " << House(0).localStoryData.remainingTurn
            << "\n";
  for (auto& e : AnalyticsEvents()) std::cerr << e << "\n";
}

}  // namespace
}  // namespace gameplaytest

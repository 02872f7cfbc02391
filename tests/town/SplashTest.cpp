// The splash scene's start-up, timed on the virtual clock, and the hint arrow's pass over its
// targets.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/GameComponents.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/document/Documents.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/FoundationComponents.h"
#include "foundation/MyUtil.h"
#include "tests/support/EngineTest.h"
#include "town/ArrowScript.h"

namespace enginetest {
namespace {

using Tarvo::TarvoLibs::Utils::MyUtil;
using testsupport::EngineTest;

class SplashTest : public EngineTest {
 protected:
  SplashTest() {
    auto& registry = engine::ComponentRegistry::Global();
    Tarvo::TarvoLibs::Utils::FoundationComponents::Register(registry);
    game::GameComponents::Register(registry);
    std::ifstream in(std::string(VANTORA_ASSETS_DIR) + "/Scenes/Splash.json");
    std::stringstream text;
    text << in.rdbuf();
    Put("Scenes/Splash.json", text.str());
    engine::Documents::RegisterScene(engine_.Scenes(), "Splash");
    engine_.Scenes().Register("Main", [] { engine::SceneObject::Create("MainScene"); });
  }
  float LogoAlpha() {
    return engine_.FindByPath("Splash/Logo")->GetComponent<engine::CanvasGroup>()->Alpha();
  }
  // Turns seconds into frames at 60 a second. The added 0.5 rounds to the nearest frame, so 1.05 s
  // gives 63 frames even if the product falls just under 63.
  void Seconds(double s) { Frame(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(SplashTest, ThePreparedLaunchShowsTheLogoAndLoadsTheMainSceneAfter3_5Seconds) {
  // Leftovers of an earlier run, both set to values the start has to clear.
  engine::Prefs::SetInt("GameAlreadyOpened", 1);
  MyUtil::remainingTimeForInterstitial = 40;
  engine_.Scenes().Load(size_t{0});
  Frame();
  EXPECT_FALSE(engine::Prefs::HasKey("GameAlreadyOpened"));
  EXPECT_EQ(MyUtil::remainingTimeForInterstitial, 0);
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
  EXPECT_EQ(LogoAlpha(), 0);
  // The waits add up, with one frame before them: about 1.07 s here, 2.57 s in the middle of the
  // fade-out, 3.37 s with the splash still active and 3.57 s with the main scene loaded. The last
  // two enclose the 3.5 s.
  Seconds(1.05);
  EXPECT_FLOAT_EQ(LogoAlpha(), 1) << "faded in between 0.5 s and 1 s";
  Seconds(1.5);
  EXPECT_GT(LogoAlpha(), 0.2f);
  EXPECT_LT(LogoAlpha(), 0.8f) << "fading out";
  Seconds(0.8);
  EXPECT_EQ(engine_.Scenes().ActiveName(), "Splash");
  Seconds(0.2);
  EXPECT_EQ(engine_.Scenes().ActiveName(), "Main");
  EXPECT_TRUE(engine_.FindByPath("MainScene"));
  EXPECT_FALSE(engine_.FindByPath("Splash"));
}

class ArrowTest : public EngineTest {
 protected:
  // Builds the arrow and its targets as siblings under one parent, so their local positions can be
  // compared directly. The arrow itself is given no position and starts at 0. The targets are
  // listed in the order of the places, which is the order of the visit.
  game::ArrowScript& Arrow(const std::vector<engine::Vec3>& places) {
    engine::Engine::BuildScope scope;
    auto& parent = engine::SceneObject::Create("Hint");
    auto& arrow = engine::SceneObject::Create("Arrow", &parent).AddComponent<game::ArrowScript>();
    for (size_t i = 0; i < places.size(); ++i) {
      auto& target = engine::SceneObject::Create("Target" + std::to_string(i), &parent);
      target.GetTransform().SetLocalPosition(places[i]);
      arrow.targets.emplace_back(&target);
    }
    return arrow;
  }
  static engine::Vec3 At(game::ArrowScript& a) { return a.Owner().GetTransform().LocalPosition(); }
  void Seconds(double s) { Frame(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(ArrowTest, ItBouncesOverEachTargetAndMovesOnToTheNext) {
  auto& arrow = Arrow({{-100, 10, 0}, {150, 40, 0}});
  Frame();
  Seconds(0.5);
  EXPECT_EQ(At(arrow).y, 0) << "waits 0.5 s";
  Seconds(0.5);
  // The top of a bounce lies 200 above the target's own height: 10 gives 210 here, and 40 gives
  // 240 at the second target.
  EXPECT_NEAR(At(arrow).y, 210, 1) << "up over the first target";
  Seconds(0.5);
  EXPECT_NEAR(At(arrow).y, 0, 1) << "and back";
  Seconds(0.8);
  EXPECT_NEAR(At(arrow).x, 150, 1) << "slid to the second target";
  Seconds(0.5);
  EXPECT_NEAR(At(arrow).y, 240, 1);
  Seconds(2);
  EXPECT_NEAR(At(arrow).x, 150, 1) << "stands at the last target";
  EXPECT_NEAR(At(arrow).y, 0, 1);
}

TEST_F(ArrowTest, WithOneTargetItBouncesOnceAndStaysInPlace) {
  auto& arrow = Arrow({{-100, 10, 0}});
  Frame();
  Seconds(1);
  EXPECT_NEAR(At(arrow).y, 210, 1);
  Seconds(3);
  // The only target stands at x -100, yet the arrow keeps its x of 0: it moves sideways only when
  // it goes on to a next target.
  EXPECT_EQ(At(arrow).x, 0);
  EXPECT_NEAR(At(arrow).y, 0, 1);
}

}  // namespace
}  // namespace enginetest

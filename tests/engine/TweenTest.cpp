// Tweens on the virtual clock: eases, loops, kills, real and scaled time, targets.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "tests/support/EngineTest.h"

namespace enginetest {
namespace {

using engine::Ease;
using engine::LoopType;
using engine::SceneObject;
using engine::Tweens;
using engine::UiTweens;
using engine::Vec3;
using testsupport::EngineTest;
using testsupport::Recorder;
using testsupport::Strings;

// Checks tweens by stepping the engine in fixed frames of 1/60 s and reading the tweened value in
// between. A test makes a tween through Tweens or UiTweens, runs the frames for a stretch of
// virtual time and compares the value with the one its ease gives there. Time moves when frames
// are run, so results repeat exactly. Run rounds to whole frames: 0.125 s is 7.5 frames and
// becomes 8.
class TweenTest : public EngineTest {
 protected:
  // Frames of 1/60 s covering `seconds`.
  void Run(double seconds) { Frame(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST_F(TweenTest, EveryEaseEndsAtItsEndAndPassesItsMidpoint) {
  struct Case {
    Ease ease;
    // The eased fraction at half time. It can leave the range 0 to 1, because back and elastic
    // eases overshoot: InBack gives 10 + 10 * -0.0877, about 9.12, which is below the start value.
    float mid;
  } cases[] = {
      {Ease::Linear, 0.5f},          {Ease::InQuad, 0.25f},        {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},       {Ease::InBack, -0.0876975f},  {Ease::OutBack, 1.0876975f},
      {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f}, {Ease::InElastic, -0.015625f},
      {Ease::OutElastic, 1.015625f}, {Ease::InOutSine, 0.5f},
  };
  for (const Case& c : cases) {
    // Lies outside anything the eases give between 10 and 20, so a setter that was not called
    // shows up.
    float value = -100;
    Tweens::Value(10, 20, 1, [&](float v) { value = v; }).SetEase(c.ease);
    Run(0.5);
    EXPECT_NEAR(value, 10 + 10 * c.mid, 1e-3) << static_cast<int>(c.ease);
    Run(0.5);
    EXPECT_FLOAT_EQ(value, 20) << static_cast<int>(c.ease);
  }
  EXPECT_EQ(engine::Easing::Evaluate(Ease::Default, 0.5f), 0.75f) << "out-quad by default";
}

TEST_F(TweenTest, ARelativeYoyoBounceReturnsToItsStartAndCompletesOnce) {
  auto& o = SceneObject::Create("Bouncer");
  o.GetTransform().SetLocalScale({2, 2, 1});
  int completed = 0;
  // Relative, so the vector is added to the scale at the start: {2, 2, 1} goes to {2.1, 2.1, 1.1}
  // and the second loop runs back.
  Tweens::Scale(o.GetTransform(), Vec3{0.1f, 0.1f, 0.1f}, 0.25)
      .SetRelative()
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++completed; });
  Run(0.25);
  EXPECT_NEAR(o.GetTransform().LocalScale().x, 2.1f, 1e-5);
  EXPECT_NEAR(o.GetTransform().LocalScale().z, 1.1f, 1e-5);
  // Eight frames, so 23 of the 30 are done and the scale is still on its way back. The next eight
  // pass the end.
  Run(0.125);
  EXPECT_GT(o.GetTransform().LocalScale().x, 2.0f);
  EXPECT_EQ(completed, 0);
  Run(0.125);
  EXPECT_EQ(o.GetTransform().LocalScale(), (Vec3{2, 2, 1}));
  EXPECT_EQ(completed, 1);
  // Runs well past the end to show that the callback is not raised again.
  Run(1);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, RestartLoopsJumpBackAndEndlessLoopsDoNotKeepUntilIdleWaiting) {
  float value = 0;
  engine::Tween endless = Tweens::Value(0, 1, 0.5, [&](float v) { value = v; })
                              .SetEase(Ease::Linear)
                              .SetLoops(-1, LoopType::Restart);
  Run(0.75);
  EXPECT_NEAR(value, 0.5f, 1e-4) << "a quarter into the second loop of 0.5 s";
  // An endless tween does not count as pending work, or waiting for idle would not finish. The
  // finite tween made next does count.
  EXPECT_EQ(engine_.PendingWork(), 0u);
  Tweens::Value(0, 1, 0.5, [](float) {});
  EXPECT_EQ(engine_.PendingWork(), 1u);
  endless.Kill(true);
  EXPECT_FALSE(endless.IsActive());
  EXPECT_NEAR(value, 0.5f, 1e-4) << "an endless tween has no end to complete to";
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletes) {
  auto& o = SceneObject::Create("Mover");
  auto& t = o.GetTransform();
  int completed = 0;
  auto count = [&] { ++completed; };
  Tweens::Move(t, {100, 0, 0}, 1).SetEase(Ease::Linear).OnComplete(count);
  Run(0.5);
  EXPECT_TRUE(Tweens::IsTweening(t));
  // Kill returns the number of tweens it ended. Without the completing flag the target stays at 50
  // and OnComplete is not called.
  EXPECT_EQ(Tweens::Kill(t), 1);
  EXPECT_NEAR(t.Position().x, 50, 1e-3);
  EXPECT_FALSE(Tweens::IsTweening(t));
  Run(1);
  EXPECT_NEAR(t.Position().x, 50, 1e-3);
  EXPECT_EQ(completed, 0);

  Tweens::LocalMoveY(t, 40, 1).SetDelay(2).OnComplete(count);
  Frame();
  EXPECT_TRUE(Tweens::IsTweening(t)) << "tweening while its delay runs";
  // Completing skips the rest of the delay and the whole move: y jumps to its end value 40 and the
  // callback runs.
  EXPECT_EQ(Tweens::Kill(t, true), 1);
  EXPECT_EQ(t.LocalPosition().y, 40);
  EXPECT_EQ(completed, 1);

  // Its address serves as an id shared by two tweens of different kinds; the array's contents are
  // not read.
  int buttons[4];
  Tweens::Scale(t, 2.0f, 1).SetId(buttons).OnComplete(count);
  Tweens::Value(0, 1, 1, [](float) {}).SetId(buttons);
  Tweens::Value(0, 1, 1, [](float) {}).SetId("other");
  EXPECT_EQ(Tweens::KillById(buttons, true), 2);
  EXPECT_EQ(t.LocalScale(), (Vec3{2, 2, 2}));
  // One more than before, since just one of the two killed tweens has the callback. The tween with
  // the id "other" is the one still pending.
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(engine_.PendingWork(), 1u);
}

TEST_F(TweenTest, RealTimeTweensIgnoreTheTimeScale) {
  float scaled = 0, real = 0;
  Tweens::Value(0, 1, 1, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
  Tweens::Value(0, 1, 1, [&](float v) { real = v; }).SetEase(Ease::Linear).SetRealTime();
  // Set after both tweens were made, so the scale acts on running tweens: 60 frames advance the
  // scaled one by 0.5 s and the real-time one by 1 s.
  engine::Time::SetTimeScale(0.5);
  Run(1);
  EXPECT_NEAR(scaled, 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(real, 1);
  engine::Time::SetTimeScale(0);
  Run(1);
  EXPECT_NEAR(scaled, 0.5f, 1e-4) << "scaled time stands still";
}

TEST_F(TweenTest, StartValuesAreTakenWhenTheDelayEnds) {
  auto& o = SceneObject::Create("Late");
  auto& image = o.AddComponent<engine::Image>();
  std::vector<std::string> calls;
  UiTweens::Fade(image, 0, 1)
      .SetDelay(0.5)
      .SetEase(Ease::Linear)
      .OnStart([&] { calls.push_back("start " + std::to_string(image.Alpha())); })
      .OnComplete([&] { calls.push_back("complete"); });
  Run(0.25);
  // Changes the alpha during the delay. The fade then runs from 0.5 instead of the alpha at its
  // creation, so it reads 0.25 halfway.
  image.SetAlpha(0.5f);
  EXPECT_TRUE(calls.empty());
  Run(0.25);
  EXPECT_EQ(calls, Strings{"start 0.500000"});
  Run(0.5);
  EXPECT_NEAR(image.Alpha(), 0.25f, 1e-4);
  Run(0.5);
  EXPECT_EQ(image.Alpha(), 0);
  EXPECT_EQ(calls.back(), "complete");
}

TEST_F(TweenTest, ATweenMadeInAFrameStartsInTheNextAndEndsWithItsTarget) {
  auto& o = SceneObject::Create("Host");
  auto& r = o.AddComponent<Recorder>();
  r.onUpdate = [&] {
    // Makes the tween in the first frame alone; otherwise a new one would be added at each update.
    if (engine::Time::FrameCount() == 1)
      Tweens::MoveX(o.GetTransform(), 60, 1).SetEase(Ease::Linear);
  };
  Frame();
  EXPECT_EQ(o.GetTransform().Position().x, 0);
  Frame();
  EXPECT_NEAR(o.GetTransform().Position().x, 1, 1e-4);
  engine::Destroy(o);
  // The tween is still counted right after Destroy and is dropped in the next frame.
  EXPECT_EQ(engine_.PendingWork(), 1u);
  Frame();
  EXPECT_EQ(engine_.PendingWork(), 0u) << "the tween ended with its object, unlogged";
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(TweenTest, APathPassesItsPointsAndEndsAtTheLast) {
  auto& o = SceneObject::Create("Gem");
  auto& t = o.GetTransform();
  Tweens::Path(t, {{0, 0, 0}, {50, 50, 0}, {100, 0, 0}}, 0.75).SetEase(Ease::Linear);
  Frame();
  EXPECT_LT(t.Position().x, 10);
  // Rounds to 22 frames, so 23 of the path's 45 are done. That is slightly past the middle, hence
  // the tolerance of 3.
  Run(0.36);
  EXPECT_NEAR(t.Position().x, 50, 3) << "halfway along a symmetric path is its middle point";
  EXPECT_NEAR(t.Position().y, 50, 3);
  Run(0.5);
  EXPECT_EQ(t.Position(), (Vec3{100, 0, 0}));
}

}  // namespace
}  // namespace enginetest

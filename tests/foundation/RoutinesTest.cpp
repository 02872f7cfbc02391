/*
 * Tests the routine helpers: delayed actions, the CoroutineManager host object, the factory of
 * waits, lerps and repeated actions, the memory cleaner and the time providers. A routine runs
 * either on an owner, whose deactivation ends it, or on the host, a scene object made when first
 * needed that goes with its scene. Tests start routines, advance frames and compare what was
 * called and in which frame. The factory tests swap the engine's clock for a fixed time step, so
 * the expected frame counts are exact.
 */
#include <vector>

#include "engine/Application.h"
#include "engine/Time.h"
#include "foundation/CoroutineManager.h"
#include "foundation/CoroutineManagerExtensions.h"
#include "foundation/MemoryCleaner.h"
#include "foundation/TimeHelper.h"
#include "foundation/WaitAndDoUtil.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::SceneObject;
using testsupport::EngineTest;
using testsupport::Recorder;
using testsupport::Strings;
using namespace Tarvo::TarvoLibs::Utils;

class RoutinesTest : public EngineTest {
 protected:
  // The default owner is a component on an active object named "Popup", the name the refusal
  // message is checked for.
  RoutinesTest() : owner_(SceneObject::Create("Popup").AddComponent<Recorder>("popup")) {}

  // The frame number is read when the action runs and not when it is made, so "host@30" means it
  // ran in frame 30.
  std::function<void()> Note(const std::string& what) {
    return
        [this, what] { notes_.push_back(what + "@" + std::to_string(engine::Time::FrameCount())); };
  }
  engine::RoutineHandle Start(engine::Routine routine) {
    return CoroutineManagerExtensions::StartCoroutine(std::move(routine), owner_);
  }
  // Gives null while there is no host, so it also shows whether a call has created one.
  SceneObject* Host() const { return engine_.FindByPath("CoroutineManager"); }

  Recorder& owner_;
  Strings notes_;
};

TEST_F(RoutinesTest, DelayedActionsNeverRunInsideTheCallAndDieWithTheirOwnerButNotWithTheHost) {
  // Even a delay of 0 waits for the next frame, hence "zero@1".
  WaitAndDoUtil::WaitAndDo(owner_, 0, Note("zero"));
  WaitAndDoUtil::WaitAndDo(owner_, 0.5f, Note("scaled"));
  WaitAndDoUtil::WaitAndDoRealtime(owner_, 0.5f, Note("real"));
  WaitAndDoUtil::WaitAndDoRealtimeHb(&owner_, 0.5f, Note("host"));
  EXPECT_TRUE(notes_.empty());
  Frame();
  EXPECT_EQ(notes_, (Strings{"zero@1"}));
  engine::Time::SetTimeScale(0.5);
  Frame(15);  // a quarter of a second, the owner deactivated before the half
  owner_.Owner().SetActive(false);
  Frame(60);
  // The owner goes inactive after frame 16, which ends its scaled and real waits. The host's wait
  // goes on although the owner was passed in, and ends after 0.5 real seconds, in frame 30.
  EXPECT_EQ(notes_, (Strings{"zero@1", "host@30"}));

  // Activating the owner again does not revive its old waits; the two below are new and start at
  // frame 76.
  owner_.Owner().SetActive(true);
  engine::Time::SetTimeScale(1);
  WaitAndDoUtil::WaitAndDo(owner_, 0.5f, Note("scaled"));
  WaitAndDoUtil::WaitAndDoRealtime(owner_, 0.25f, Note("real"));
  // The scale changes after both waits have started, and the scaled one still follows it.
  engine::Time::SetTimeScale(0.5);
  Frame(60);
  // From frame 76, 0.25 real seconds take 15 frames, to 91. Half a scaled second at half speed
  // takes 60 frames, to 136.
  EXPECT_EQ(notes_, (Strings{"zero@1", "host@30", "real@91", "scaled@136"}));
}

TEST_F(RoutinesTest, AMissingOwnerMeansTheHostAndAnInactiveOneRefuses) {
  auto& gone = SceneObject::Create("Gone").AddComponent<Recorder>();
  // The reference turns empty when the object is destroyed, which stands for an owner that
  // vanished before the start.
  engine::Ref<engine::Behaviour> goneRef(gone);
  engine::Destroy(gone.Owner());
  auto wait = CoroutineManager::RunDelayedInFramesCoroutine(Note("on host"), 2);
  auto handle = CoroutineManagerExtensions::StartCoroutine(std::move(wait), goneRef);
  ASSERT_NE(Host(), nullptr);
  EXPECT_TRUE(handle.IsRunning());
  // The handle belongs to the host, so a stop in the name of owner_ must not touch it.
  CoroutineManagerExtensions::StopCoroutine(handle, owner_);
  EXPECT_TRUE(handle.IsRunning()) << "another owner's stop stops nothing";
  Frame(2);
  EXPECT_EQ(notes_, (Strings{"on host@2"}));

  owner_.Owner().SetActive(false);
  auto refused = Start(CoroutineManager::RunDelayedInFramesCoroutine(Note("never"), 0));
  // A refused start gives a handle that tests false, even for a routine with nothing to wait for.
  EXPECT_FALSE(refused);
  EXPECT_TRUE(log_.Has("'Popup' is inactive"));

  // Without an owner argument both start and stop mean the host.
  auto forever = CoroutineManagerExtensions::StartCoroutine(
      CoroutineManager::RunForeverInEveryUpdateCoroutine([] {}));
  CoroutineManagerExtensions::StopCoroutine(forever);
  EXPECT_FALSE(forever.IsRunning());
}

TEST_F(RoutinesTest, ASceneChangeEndsTheHostAndAQuitMakesNoNewOne) {
  engine_.Scenes().Register("Main", [] {});
  // A null owner is accepted and the wait creates the host, which the next line refers to.
  WaitAndDoUtil::WaitAndDoRealtimeHb(nullptr, 0.1f, Note("lost"));
  engine::Ref<SceneObject> firstHost(Host());
  engine_.Scenes().Load("Main");
  EXPECT_FALSE(firstHost);
  // Ten frames are longer than the 0.1 s wait, so "lost" would have run had it survived the scene
  // change.
  Frame(10);
  EXPECT_TRUE(notes_.empty());
  EXPECT_NE(CoroutineManager::Instance(), nullptr);
  EXPECT_NE(Host(), nullptr) << "the next need makes a new host";
  // With the old host gone, Instance() would have to make a new one, which it refuses once a quit
  // is requested.
  engine::Destroy(*Host());
  engine_.RequestQuit();
  EXPECT_EQ(CoroutineManager::Instance(), nullptr);
  EXPECT_FALSE(WaitAndDoUtil::WaitAndDoRealtimeHb(nullptr, 0, Note("never")));
}

// Frames each routine lasts and what it called, for a table of routines.
struct Outcome {
  int frames = 0;
  Strings calls;
};

class FactoryTest : public RoutinesTest {
 protected:
  // Runs the routine to its end (at most 500 frames) and counts the frames after the start call.
  Outcome RunToEnd(engine::Routine routine) {
    auto handle = Start(std::move(routine));
    Outcome run;
    // The limit keeps a routine that never ends from hanging the test. One that finishes within
    // the start call counts 0 frames.
    while (handle.IsRunning() && run.frames < 500) {
      Frame();
      ++run.frames;
    }
    // Takes the calls and leaves the list empty, so the next run in the same test starts afresh.
    run.calls = std::exchange(calls_, {});
    return run;
  }
  std::function<void()> Call(const std::string& what) {
    return [this, what] { calls_.push_back(what); };
  }
  // A frame time that sums exactly.
  static CoroutineManager::DeltaFunction Sixteenth() {
    // With 1/16 s per frame, 0.25 s take 4 frames and 0.5 s take 8, whatever the engine's own
    // frame time is.
    return [] { return 0.0625f; };
  }

  Strings calls_;
};

TEST_F(FactoryTest, WaitsAndDelaysLastTheirFramesAndSeconds) {
  EXPECT_EQ(RunToEnd(CoroutineManager::WaitForFramesCoroutine(0)).frames, 0);
  EXPECT_EQ(RunToEnd(CoroutineManager::WaitForFramesCoroutine(3)).frames, 3);
  EXPECT_EQ(RunToEnd(CoroutineManager::WaitForSecondsCoroutine(0)).frames, 1)
      << "at least one frame";
  EXPECT_EQ(RunToEnd(CoroutineManager::WaitForSecondsCoroutine(0.5f, Sixteenth())).frames, 8);
  Outcome delayed =
      RunToEnd(CoroutineManager::RunDelayedCoroutine(0.25f, Call("a"), nullptr, Sixteenth()));
  EXPECT_EQ(delayed.frames, 4);
  EXPECT_EQ(delayed.calls, (Strings{"a"}));
  int steps = 0;
  // The interrupt is asked once in the start call and once per frame, so its third answer comes
  // after two frames, long before the ten seconds are over.
  Outcome interrupted = RunToEnd(CoroutineManager::RunDelayedCoroutine(
      10, Call("early"), [&] { return ++steps == 3; }, Sixteenth()));
  EXPECT_EQ(interrupted.frames, 2);
  EXPECT_EQ(interrupted.calls, (Strings{"early"})) << "an interrupted wait still runs the action";
  EXPECT_EQ(RunToEnd(CoroutineManager::RunDelayedInFramesCoroutine(Call("b"), 2)).calls,
            (Strings{"b"}));
}

TEST_F(FactoryTest, LerpGivesZeroFirstRisingValuesAndExactlyOneLast) {
  std::vector<float> values;
  auto record = [&](float v) { values.push_back(v); };
  Outcome run =
      RunToEnd(CoroutineManager::LerpCoroutine(record, Call("done"), nullptr, Sixteenth(), 0.25f));
  // Four steps of 1/16 s fill the 0.25 s, each adding a quarter.
  EXPECT_EQ(values, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(run.calls, (Strings{"done"}));

  values.clear();
  // A duration of zero skips the 0 and gives 1 within the start call, so no frame passes.
  run = RunToEnd(CoroutineManager::LerpCoroutine(record, Call("done"), nullptr, nullptr, 0));
  EXPECT_EQ(values, (std::vector<float>{1}));
  EXPECT_EQ(run.frames, 0);
  EXPECT_EQ(run.calls, (Strings{"done"}));

  values.clear();
  bool stop = false;
  run = RunToEnd(CoroutineManager::LerpCoroutine(
      [&](float v) {
        values.push_back(v);
        stop = true;
      },
      Call("done"), [&] { return stop; }));
  // The interrupt stops after the first value; the completion runs although 1 was never given.
  EXPECT_EQ(values, (std::vector<float>{0}));
  EXPECT_EQ(run.calls, (Strings{"done"})) << "an interrupt completes";

  // Without an action the routine logs an error and ends, and the completion is not called.
  run = RunToEnd(CoroutineManager::LerpCoroutine(nullptr, Call("done")));
  EXPECT_TRUE(run.calls.empty());
  EXPECT_TRUE(log_.Has("LerpCoroutine --> lerpAction cannot be null!"));

  int fixedCalls = 0;
  // The last argument selects fixed steps. Half a second of frames holds 25 of them, and the extra
  // call is the first value, given at the start.
  Start(CoroutineManager::LerpCoroutine([&](float) { ++fixedCalls; }, nullptr, nullptr, nullptr, 1,
                                        true));
  Frame(30);
  EXPECT_EQ(fixedCalls, 1 + 25) << "one step per fixed step of 0.02 s";
}

TEST_F(FactoryTest, RepeatedActionsRunForTheirTimeAndAnInterruptSkipsTheCompletion) {
  Outcome run = RunToEnd(CoroutineManager::RunInEveryUpdateForAWhileCoroutine(
      0.25f, Call("tick"), Call("done"), nullptr, Sixteenth()));
  EXPECT_EQ(run.calls, (Strings{"tick", "tick", "tick", "tick", "done"}));

  int ticks = 0;
  run = RunToEnd(CoroutineManager::RunInEveryUpdateForAWhileCoroutine(
      1, [&] { ++ticks; }, Call("done"), [&] { return ticks == 2; }, Sixteenth()));
  EXPECT_EQ(ticks, 2);
  // Unlike a lerp, an interrupted repetition does not call its completion.
  EXPECT_TRUE(run.calls.empty());

  run = RunToEnd(CoroutineManager::RunPeriodicallyForAWhileCoroutine(
      1, 0.25f, Call("tick"), 0.125f, Call("done"), nullptr, Sixteenth()));
  EXPECT_EQ(run.calls, (Strings{"tick", "tick", "tick", "tick", "done"}));
  // The first delay of 0.125 s takes 2 frames and the full second 16, with one tick for each
  // quarter second.
  EXPECT_EQ(run.frames, 2 + 16);

  ticks = 0;
  run = RunToEnd(CoroutineManager::RunPeriodicallyForAWhileCoroutine(
      1, 0.25f, [&] { ++ticks; }, 0, Call("done"), [&] { return ticks == 2; }, Sixteenth()));
  EXPECT_EQ(ticks, 2) << "the interrupt ends the period, the action runs once more, then it ends";
  EXPECT_TRUE(run.calls.empty());

  ticks = 0;
  run = RunToEnd(CoroutineManager::RunForeverInEveryUpdateCoroutine([&] { ++ticks; }, Call("done"),
                                                                    [&] { return ticks == 5; }));
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(run.frames, 5);
  // A routine without a time limit ends only through its interrupt, and here the completion does
  // run.
  EXPECT_EQ(run.calls, (Strings{"done"}));
}

TEST_F(RoutinesTest, OneCleanUpPassAtATime) {
  MemoryCleaner::CleanUp();
  // The second call finds a pass running and starts none. The pass is over after one frame, and
  // then a new one can start.
  MemoryCleaner::CleanUp();
  EXPECT_EQ(engine_.Routines().Running(), 1u);
  Frame();
  EXPECT_EQ(engine_.Routines().Running(), 0u);
  MemoryCleaner::CleanUp();
  EXPECT_EQ(engine_.Routines().Running(), 1u);
}

TEST_F(RoutinesTest, TimeProvidersAreMadeOnceAndReadTheFrameClock) {
  // The same object is returned each time, so the provider is not rebuilt for each routine.
  EXPECT_EQ(&TimeHelper::DeltaTimeFunc(), &TimeHelper::DeltaTimeFunc());
  engine::Time::SetTimeScale(0.5);
  engine_.Frame(0.1);
  // A real frame of 0.1 s at half speed gives 0.05 scaled seconds; the fixed step stays at 0.02
  // whatever the scale.
  EXPECT_FLOAT_EQ(TimeHelper::DeltaTimeFunc()(), 0.05f);
  EXPECT_FLOAT_EQ(TimeHelper::UnscaledDeltaTimeFunc()(), 0.1f);
  EXPECT_FLOAT_EQ(TimeHelper::FixedDeltaTimeFunc()(), 0.02f);
}

}  // namespace

/*
 * Checks routines, which are coroutines owned by a behaviour, and calls delayed by name. A routine
 * runs up to its first wait inside StartRoutine; the engine then resumes it during frames once its
 * wait is over. Most tests write marks with the frame number, run a number of frames at 60 a
 * second and compare the order. The rest cover what ends a routine early: stopping it,
 * deactivating or destroying its owner, or an exception.
 */
#include <atomic>
#include <stdexcept>
#include <thread>

#include "async/MainThreadQueue.h"
#include "async/Task.h"
#include "async/WorkerPool.h"
#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/document/ComponentRegistration.h"
#include "tests/support/EngineTest.h"

namespace enginetest {
namespace {

using engine::Behaviour;
using engine::Routine;
using engine::RoutineHandle;
using engine::SceneObject;
using testsupport::EngineTest;
using testsupport::Recorder;
using testsupport::Strings;

class RoutineTest : public EngineTest {
 protected:
  // The host's hooks mark where Update and LateUpdate fall, so a routine's marks can be placed
  // between them. The steps from creating the host are thrown away.
  RoutineTest() : host_(SceneObject::Create("Host").AddComponent<Recorder>("host")) {
    host_.onUpdate = [this] { Mark("update"); };
    host_.onLateUpdate = [this] { Mark("late"); };
    TakeSteps();
  }
  // Before the first frame the count is 0, so "tick@0" means the step ran inside StartRoutine.
  void Mark(const std::string& what) {
    marks_.push_back(what + "@" + std::to_string(engine::Time::FrameCount()));
  }

  // The last wait still has to pass before "done": two ticks mark frames 0 and 1 and finish in
  // frame 2.
  Routine Ticker(int times) {
    for (int i = 0; i < times; ++i) {
      Mark("tick");
      co_await engine::NextFrame();
    }
    Mark("done");
  }
  Routine AfterScaled(double seconds) {
    co_await engine::WaitSeconds(seconds);
    Mark("scaled");
  }
  Routine AfterReal(double seconds) {
    co_await engine::WaitRealSeconds(seconds);
    Mark("real");
  }

  Recorder& host_;
  Strings marks_;
};

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOncePerFrameAfterTheFrameSteps) {
  auto handle = host_.StartRoutine(Ticker(2));
  EXPECT_EQ(marks_, (Strings{"tick@0"}));
  EXPECT_TRUE(handle.IsRunning());
  Frame(3);
  // Routines resume after the updates and before the late updates of a frame.
  EXPECT_EQ(marks_, (Strings{"tick@0", "update@1", "tick@1", "late@1", "update@2", "done@2",
                             "late@2", "update@3", "late@3"}));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(engine_.Routines().Running(), 0u);
}

TEST_F(RoutineTest, WaitOfZeroRunsNextFrameAndWaitsFollowTheirClock) {
  // Without the host's own marks, the list holds the routines' marks alone.
  host_.onUpdate = nullptr;
  host_.onLateUpdate = nullptr;
  host_.StartRoutine(AfterScaled(0));
  EXPECT_TRUE(marks_.empty()) << "never inside the start call";
  Frame();
  EXPECT_EQ(marks_, (Strings{"scaled@1"}));
  marks_.clear();
  // At half speed 0.25 scaled seconds take 0.5 real ones, or 30 frames. Started after frame 1,
  // that wait ends in frame 31 and the real one, 15 frames long, in frame 16.
  engine::Time::SetTimeScale(0.5);
  host_.StartRoutine(AfterScaled(0.25));  // 0.5 s of real time at half speed
  host_.StartRoutine(AfterReal(0.25));
  Frame(15);
  EXPECT_EQ(marks_, (Strings{"real@16"}));
  Frame(15);
  EXPECT_EQ(marks_, (Strings{"real@16", "scaled@31"}));
}

Routine TickThenWait() {
  // The same wait twice, first in the background and then plainly, so the test can compare how
  // each counts as pending work.
  co_await engine::InBackground(engine::WaitSeconds(1));
  co_await engine::WaitSeconds(1);
}

TEST_F(RoutineTest, ARoutineWaitingInTheBackgroundKeepsNoWorkPending) {
  host_.StartRoutine(TickThenWait());
  Frame();
  EXPECT_EQ(engine_.PendingWork(), 0u);
  // The routine still counts as running while it adds nothing to the pending work.
  EXPECT_EQ(engine_.Routines().Running(), 1u);
  Frame(60);
  EXPECT_EQ(engine_.PendingWork(), 1u) << "an ordinary wait";
  Frame(61);
  EXPECT_EQ(engine_.Routines().Running(), 0u);
}

TEST_F(RoutineTest, DeactivationEndsRoutinesForGoodButDisablingDoesNot) {
  auto& other = SceneObject::Create("Other").AddComponent<Recorder>("other");
  auto onHost = host_.StartRoutine(Ticker(10));
  auto onOther = other.StartRoutine(Ticker(10));
  // Disabling the behaviour leaves its routine alone, while deactivating the object below ends the
  // other one inside the call, and activating it again does not bring it back.
  host_.SetEnabled(false);
  Frame();
  EXPECT_TRUE(onHost.IsRunning()) << "a disabled owner keeps its routines";
  other.Owner().SetActive(false);
  EXPECT_FALSE(onOther.IsRunning());
  other.Owner().SetActive(true);
  Frame(3);
  EXPECT_FALSE(onOther.IsRunning());
  EXPECT_TRUE(onHost.IsRunning());
}

TEST_F(RoutineTest, StartIsRefusedOnAnInactiveOwnerAndStopNeedsTheRightOwner) {
  auto& other = SceneObject::Create("Other").AddComponent<Recorder>("other");
  auto handle = host_.StartRoutine(Ticker(10));
  other.StopRoutine(handle);
  EXPECT_TRUE(handle.IsRunning()) << "another owner's handle stops nothing";
  host_.StopRoutine(handle);
  EXPECT_FALSE(handle.IsRunning());
  other.Owner().SetActive(false);
  marks_.clear();
  // The body must not run when Ticker is called, only when the start is accepted; otherwise a tick
  // would be marked here.
  auto refused = other.StartRoutine(Ticker(1));
  EXPECT_FALSE(refused);
  EXPECT_TRUE(marks_.empty());
  EXPECT_TRUE(log_.Has("'Other' is inactive"));
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutinesAtTheEndOfTheFrame) {
  auto& doomed = SceneObject::Create("Doomed").AddComponent<Recorder>("doomed");
  auto handle = doomed.StartRoutine(Ticker(10));
  // Destroying waits for the end of the frame, so the routine, which resumes after Update, gets
  // one more step before it ends.
  host_.onUpdate = [&] { engine::Destroy(doomed.Owner()); };
  marks_.clear();
  Frame();
  EXPECT_EQ(marks_, (Strings{"tick@1", "late@1"})) << "the owner is still live in its frame";
  EXPECT_FALSE(handle.IsRunning());
}

// Keeps only a reference to the list, which must outlive the routine.
Routine Nested(Strings& log) {
  log.push_back("inner start");
  co_await engine::NextFrame();
  log.push_back("inner end");
}

Routine Outer(Strings& log, RoutineHandle other) {
  auto inner = Nested(log);
  // Waiting takes over the inner routine, hence the move. The handle awaited below merely refers
  // to a routine that runs by itself.
  co_await std::move(inner);
  log.push_back("after inner");
  co_await other;
  log.push_back("after other");
}

TEST_F(RoutineTest, AwaitsANestedRoutineAndAnotherRoutine) {
  Strings log;
  auto other = host_.StartRoutine(Ticker(3));
  host_.StartRoutine(Outer(log, other));
  EXPECT_EQ(log, (Strings{"inner start"}));
  Frame();
  // The outer routine goes on in the same frame in which the inner one ends.
  EXPECT_EQ(log, (Strings{"inner start", "inner end", "after inner"}));
  // The other routine ticks in frames 0 to 2 and ends in frame 3, which is when the outer one can
  // finish.
  Frame(2);
  EXPECT_EQ(log.back(), "after other");
}

Routine AwaitTask(async::Task<int> task, int& got) {
  int value = co_await task;
  got = value;
}

TEST_F(RoutineTest, AwaitsAnAsyncTaskAndResumesOnTheMainThread) {
  async::Promise<int> promise;
  int got = 0;
  host_.StartRoutine(AwaitTask(promise.GetTask(), got));
  // The copied promise completes the task that the routine awaits. Joining makes sure the value is
  // set before the check, so the 0 shows that resuming waits for a frame.
  std::thread worker([promise] { promise.SetValue(7); });
  worker.join();
  EXPECT_EQ(got, 0) << "the worker does not run the routine";
  Frame();
  EXPECT_EQ(got, 7);
}

Routine Failing(Strings& log) {
  log.push_back("before");
  co_await engine::NextFrame();
  throw std::runtime_error("routine broke");
}

TEST_F(RoutineTest, AnExceptionEndsOnlyItsRoutine) {
  Strings log;
  auto bad = host_.StartRoutine(Failing(log));
  auto good = host_.StartRoutine(Ticker(5));
  Frame(2);
  EXPECT_FALSE(bad.IsRunning());
  EXPECT_TRUE(good.IsRunning());
  // The log names the owner's object along with the text of the exception.
  EXPECT_TRUE(log_.Has("Routine on 'Host'"));
  EXPECT_TRUE(log_.Has("routine broke"));
}

Routine FixedSteps(int& count) {
  // Has no end of its own and runs until its owner or the engine ends it.
  for (;;) {
    co_await engine::NextFixedStep();
    ++count;
  }
}

TEST_F(RoutineTest, FixedStepWaitsFollowScaledTime) {
  int count = 0;
  host_.StartRoutine(FixedSteps(count));
  Frame(60);  // one second: fifty steps of 0.02 s
  EXPECT_EQ(count, 50);
}

Routine StopsItself(Behaviour& owner, Strings& log) {
  // Ends the routine from within its own step. The step cannot be cut off in the middle, so the
  // next line still runs and the wait after it is where things stop.
  owner.Owner().SetActive(false);
  log.push_back("still in the step");
  co_await engine::NextFrame();
  log.push_back("never");
}

TEST_F(RoutineTest, DeactivatingTheOwnerInsideAStepEndsTheRoutineAtItsNextWait) {
  Strings log;
  auto handle = host_.StartRoutine(StopsItself(host_, log));
  EXPECT_FALSE(handle.IsRunning());
  // Shows that a live owner does not revive the routine: "never" must stay out of the list.
  host_.Owner().SetActive(true);
  Frame(2);
  EXPECT_EQ(log, (Strings{"still in the step"}));
}

// Delayed calls by operation name.
class Greeter : public engine::Behaviour {
 public:
  int calls = 0;
  void Greet() { ++calls; }
};

TEST_F(RoutineTest, DelayedCallsRunByNameInScaledTime) {
  // Invoke finds the method by this registered name, so the registration must come before the
  // calls.
  engine::RegisterComponent<Greeter>(engine::ComponentRegistry::Global(), "Greeter")
      .Operation("Greet", &Greeter::Greet);
  auto& g = SceneObject::Create("G").AddComponent<Greeter>();
  g.Invoke("Greet", 0.5);
  EXPECT_TRUE(g.IsInvoking("Greet"));
  // Half a second is 30 frames; after 29 the call is still due, and the next frame makes it.
  Frame(29);
  EXPECT_EQ(g.calls, 0);
  g.Owner().SetActive(false);
  Frame();
  EXPECT_EQ(g.calls, 1) << "deactivation does not cancel a delayed call";
  // A delay of zero still waits for a frame, which leaves time to cancel it.
  g.Invoke("Greet", 0);
  g.CancelInvoke("Greet");
  Frame();
  EXPECT_EQ(g.calls, 1);
  // No operation has this name, so it is logged and nothing is queued.
  g.Invoke("Wave", 1);
  EXPECT_TRUE(log_.Has("Greeter.Wave"));
  EXPECT_EQ(engine_.Delayed().Pending(), 0u);
  g.Invoke("Greet", 1);
  // The check follows at once, with no frame between: the delayed call goes when Destroy is
  // called, not at the end of a frame.
  engine::Destroy(g);
  EXPECT_EQ(engine_.Delayed().Pending(), 0u) << "ends with the behaviour";
}

}  // namespace
}  // namespace enginetest

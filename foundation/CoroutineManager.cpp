/*
 * Builds timed routines out of one another and keeps one registered host to run them on.
 * RunInEveryUpdateForAWhileCoroutine is the base clock: the wait in seconds is that loop without
 * an action, and the delayed and periodic routines await it in turn. The factories take their
 * callbacks by value, because a routine goes on running long after the call that made it has
 * returned. Interrupts are polled between steps, so one takes effect at the next check and not in
 * the middle of a frame's wait.
 */
#include "foundation/CoroutineManager.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "foundation/TimeHelper.h"

namespace Tarvo::TarvoLibs::Utils {
namespace {

// A missing condition counts as one that does not hold, so routines without an interrupt run their
// full course.
bool Holds(const CoroutineManager::Condition& condition) { return condition && condition(); }

void RunIfAny(const CoroutineManager::Action& action) {
  if (action) action();
}

}  // namespace

CoroutineManager* CoroutineManager::Instance() {
  if (!instance) {
    // The quitting state is the engine's, so it also holds when no host saw the quit step.
    if (engine::Application::IsQuitting()) return nullptr;
    auto& host = engine::SceneObject::Create("CoroutineManager").AddComponent<CoroutineManager>();
    // Inside a scene build the creation step comes later; register the new host now.
    if (!instance) instance = &host;
  }
  return instance.Get();
}

// A host whose Awake runs while another is registered removes its own object; the registered one
// keeps its routines.
void CoroutineManager::Awake() {
  if (instance && instance != this) {
    engine::Destroy(Owner());
    return;
  }
  instance = this;
}

// With neither action nor completion given, running out and being interrupted look the same to the
// awaiting routine.
engine::Routine CoroutineManager::WaitForSecondsCoroutine(float duration,
                                                          DeltaFunction deltaTimeFunction,
                                                          Condition interruptCondition) {
  return RunInEveryUpdateForAWhileCoroutine(
      duration, nullptr, nullptr, std::move(interruptCondition), std::move(deltaTimeFunction));
}

engine::Routine CoroutineManager::WaitForFramesCoroutine(int delayInFrames) {
  for (int i = 0; i < delayInFrames; ++i) co_await engine::NextFrame();
}

engine::Routine CoroutineManager::RunDelayedCoroutine(float delayInSeconds, Action action,
                                                      Condition interruptCondition,
                                                      DeltaFunction deltaTimeFunction) {
  auto wait = WaitForSecondsCoroutine(delayInSeconds, deltaTimeFunction, interruptCondition);
  co_await std::move(wait);
  RunIfAny(action);
}

engine::Routine CoroutineManager::RunDelayedInFramesCoroutine(Action action, int delayInFrames) {
  auto wait = WaitForFramesCoroutine(delayInFrames);
  co_await std::move(wait);
  RunIfAny(action);
}

engine::Routine CoroutineManager::LerpCoroutine(std::function<void(float)> lerpAction,
                                                Action completedAction,
                                                Condition interruptCondition,
                                                DeltaFunction deltaTimeFunction,
                                                float durationInSeconds, bool useFixedUpdate) {
  if (!lerpAction) {
    engine::Log::Error("LerpCoroutine --> lerpAction cannot be null!");
    co_return;
  }
  if (!deltaTimeFunction) {
    deltaTimeFunction =
        useFixedUpdate ? TimeHelper::FixedDeltaTimeFunc() : TimeHelper::DeltaTimeFunc();
  }
  const engine::Wait step = useFixedUpdate ? engine::NextFixedStep() : engine::NextFrame();
  float value = 0;
  // Written as a negation so that a NaN duration lands here along with zero and negative ones,
  // before the division below. The end value is applied at once, without a yield or a look at the
  // interrupt.
  if (!(durationInSeconds > 0)) {
    lerpAction(1);
    RunIfAny(completedAction);
    co_return;
  }
  while (true) {
    // An interrupt skips the final lerpAction(1), so the value stays where the last step left it,
    // yet the completion still runs.
    if (Holds(interruptCondition)) {
      RunIfAny(completedAction);
      co_return;
    }
    lerpAction(value);
    value += deltaTimeFunction() / durationInSeconds;
    co_await step;
    // Tested after the yield, so the last value gets a frame of its own and none above 1 is passed
    // on. With a duration of 1 and a delta of 0.25 the calls are 0, 0.25, 0.5, 0.75 and 1.
    if (value >= 1) {
      lerpAction(1);
      RunIfAny(completedAction);
      co_return;
    }
  }
}

engine::Routine CoroutineManager::RunInEveryUpdateForAWhileCoroutine(
    float duration, Action actionToRepeat, Action completedAction, Condition interruptCondition,
    DeltaFunction deltaTimeFunction) {
  if (!deltaTimeFunction) deltaTimeFunction = TimeHelper::DeltaTimeFunc();
  float time = 0;
  // The delta is added before the first action and the sum is tested after the yield. A duration
  // of 1 with a delta of 0.4 sums to 0.4, 0.8 and 1.2, so the action runs three times; a duration
  // of 0 still runs it once.
  do {
    time += deltaTimeFunction();
    if (Holds(interruptCondition)) co_return;
    RunIfAny(actionToRepeat);
    co_await engine::NextFrame();
  } while (time < duration);
  RunIfAny(completedAction);
}

engine::Routine CoroutineManager::RunPeriodicallyForAWhileCoroutine(
    float duration, float period, Action actionToRepeat, float firstTimeDelay,
    Action completedAction, Condition interruptCondition, DeltaFunction deltaTimeFunction) {
  if (!deltaTimeFunction) deltaTimeFunction = TimeHelper::DeltaTimeFunc();
  if (firstTimeDelay > 0) {
    auto delay = WaitForSecondsCoroutine(firstTimeDelay, deltaTimeFunction, interruptCondition);
    co_await std::move(delay);
  }
  float total = 0;
  // These capture this routine's locals by reference, which works because its frame stays alive
  // while it awaits the inner routine. The delta function is called twice a frame, for the period
  // and for the total, so it must give the same value both times.
  const Action addDelta = [&] { total += deltaTimeFunction(); };
  const Condition periodOver = [&] { return total >= duration || Holds(interruptCondition); };
  // With a duration of 1, a period of 0.5 and a delta of 0.25, the action runs at totals 0 and
  // 0.5, and the loop ends at 1. The action is called without a null check, so it is required.
  do {
    actionToRepeat();
    // An interrupt during a period or the first delay only ends that wait; this check, after one
    // more action, ends the whole routine.
    if (Holds(interruptCondition)) co_return;
    auto onePeriod = RunInEveryUpdateForAWhileCoroutine(period, addDelta, nullptr, periodOver,
                                                        deltaTimeFunction);
    co_await std::move(onePeriod);
  } while (total < duration);
  RunIfAny(completedAction);
}

engine::Routine CoroutineManager::RunForeverInEveryUpdateCoroutine(Action actionToRepeat,
                                                                   Action completedAction,
                                                                   Condition interruptCondition) {
  // The interrupt is the only way out of the loop, so without one the routine runs until its host
  // ends it, and the completion is not reached.
  while (!Holds(interruptCondition)) {
    actionToRepeat();
    co_await engine::NextFrame();
  }
  RunIfAny(completedAction);
}

}  // namespace Tarvo::TarvoLibs::Utils

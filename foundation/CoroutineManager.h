// CoroutineManager is the routine host: a behaviour on an object of its own that runs routines
// whose owner is missing (CoroutineManagerExtensions), made on first need and not kept across
// scene changes, so a scene change ends its routines and the next need makes a new host. It also
// holds the routine factories every Part sequences its steps with; each gives a routine that is
// not started yet. Main thread only; the engine owns the host, the class keeps a weak handle.
//
//   auto fade = CoroutineManager::LerpCoroutine([&](float t) { SetAlpha(t); }, onFaded);
//   CoroutineManagerExtensions::StartCoroutine(std::move(fade), this);
#pragma once

#include <functional>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace Tarvo::TarvoLibs::Utils {

class CoroutineManager : public engine::Behaviour {
 public:
  using Action = std::function<void()>;
  using Condition = std::function<bool()>;
  using DeltaFunction = std::function<float()>;

  // The registered host, made now when there is none; none once the application is quitting.
  static CoroutineManager* Instance();

  // A none delta function stands for TimeHelper::DeltaTimeFunc (FixedDeltaTimeFunc for a lerp on
  // fixed steps). To yield is to go on in the next frame.

  // Adds the delta and yields until the sum reaches `duration`: always at least one frame. The
  // interrupt ends it early.
  static engine::Routine WaitForSecondsCoroutine(float duration,
                                                 DeltaFunction deltaTimeFunction = nullptr,
                                                 Condition interruptCondition = nullptr);
  // Yields `delayInFrames` times (none for 0 or less).
  static engine::Routine WaitForFramesCoroutine(int delayInFrames = 1);
  // WaitForSecondsCoroutine, then the action; an interrupt ends the wait and the action still runs.
  static engine::Routine RunDelayedCoroutine(float delayInSeconds, Action action,
                                             Condition interruptCondition = nullptr,
                                             DeltaFunction deltaTimeFunction = nullptr);
  static engine::Routine RunDelayedInFramesCoroutine(Action action, int delayInFrames = 1);
  // Calls `lerpAction` with 0, then with values rising by delta / duration each frame (or fixed
  // step), and last with exactly 1; then `completedAction`. An interrupt completes it at once.
  static engine::Routine LerpCoroutine(std::function<void(float)> lerpAction,
                                       Action completedAction = nullptr,
                                       Condition interruptCondition = nullptr,
                                       DeltaFunction deltaTimeFunction = nullptr,
                                       float durationInSeconds = 1, bool useFixedUpdate = false);
  // Runs `actionToRepeat` (if any) every frame for `duration`, then `completedAction`; an interrupt
  // ends it without the completion.
  static engine::Routine RunInEveryUpdateForAWhileCoroutine(
      float duration, Action actionToRepeat, Action completedAction = nullptr,
      Condition interruptCondition = nullptr, DeltaFunction deltaTimeFunction = nullptr);
  // After `firstTimeDelay`, runs `actionToRepeat` once every `period` until `duration` has passed
  // in all, then `completedAction`; an interrupt ends it (after one more action) without it.
  static engine::Routine RunPeriodicallyForAWhileCoroutine(
      float duration, float period, Action actionToRepeat, float firstTimeDelay = 0,
      Action completedAction = nullptr, Condition interruptCondition = nullptr,
      DeltaFunction deltaTimeFunction = nullptr);
  // Runs `actionToRepeat` every frame, starting at once, until the interrupt holds; then
  // `completedAction`.
  static engine::Routine RunForeverInEveryUpdateCoroutine(Action actionToRepeat,
                                                          Action completedAction = nullptr,
                                                          Condition interruptCondition = nullptr);

 protected:
  void Awake() override;

 private:
  static inline engine::Ref<CoroutineManager> instance;
};

}  // namespace Tarvo::TarvoLibs::Utils

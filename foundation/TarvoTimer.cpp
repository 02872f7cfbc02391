/*
 * Accumulates unscaled frame time into whole seconds while started and not paused. StartTimer
 * loads the stored count that Update then advances; stopping, resetting and pausing store it at
 * once, apart from the periodic stores.
 */
#include "foundation/TarvoTimer.h"

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "foundation/PlayerPrefsExtensions.h"

namespace Tarvo::TarvoLibs::Utils {

TarvoTimer& TarvoTimer::Instance() {
  if (!instance) {
    instance = &engine::SceneObject::Create("TarvoTimer").AddComponent<TarvoTimer>();
  }
  return *instance;
}

void TarvoTimer::StartTimer() {
  secondsPast_ = PlayerPrefsExtensions::GetFromPlayerPrefs(TIMER_SAVE_KEY, 0);
  isStarted = true;
  isPaused = false;
}

void TarvoTimer::StopTimer() {
  isStarted = false;
  Store();
}

void TarvoTimer::ResetTimer() {
  isStarted = false;
  isPaused = false;
  fraction = 0;
  secondsPast_ = 0;
  Store();
}

void TarvoTimer::SetIsPaused(bool paused) {
  isPaused = paused;
  if (paused) {
    justUnpaused = true;
    Store();
  }
}

void TarvoTimer::Store() const {
  PlayerPrefsExtensions::SetToPlayerPrefs(secondsPast_, TIMER_SAVE_KEY);
}

void TarvoTimer::Update() {
  if (!isStarted || isPaused) return;
  if (justUnpaused) {
    justUnpaused = false;
    return;
  }
  fraction += static_cast<float>(engine::Time::UnscaledDeltaTime());
  if (fraction < 1) return;
  ++secondsPast_;
  // The remainder is kept, not cleared: a frame of 2.5 seconds counts one and leaves 1.5, so the
  // next frame counts another.
  fraction -= 1;
  // Multiples of 60 are tested first, since they are multiples of 5 too.
  if (secondsPast_ % 60 == 0) {
    Store();
    engine::Prefs::Save();
  } else if (secondsPast_ % 5 == 0) {
    Store();
  }
}

}  // namespace Tarvo::TarvoLibs::Utils

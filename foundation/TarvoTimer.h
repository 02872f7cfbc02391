// TarvoTimer counts whole seconds of real play time across launches, kept in the enciphered
// preference entry TIMER_SAVE_KEY: stored every 5 counted seconds, and written to disk every 60.
// It counts at most one second a frame, nothing in the frame after an unpause, and nothing while
// the application is paused. Nothing in the game starts it. Main thread only; the engine owns the
// timer's object, the class keeps a weak handle.
#pragma once

#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace Tarvo::TarvoLibs::Utils {

class TarvoTimer : public engine::Behaviour {
 public:
  static constexpr std::string_view TIMER_SAVE_KEY = "TarvoTimer.SecondsPast";

  // The live timer, made on an object "TarvoTimer" when there is none.
  static TarvoTimer& Instance();

  int SecondsPast() const { return secondsPast_; }

  // Goes on from the stored count (0 when there is none).
  void StartTimer();
  // Stops and stores the count.
  void StopTimer();
  // Stops and stores a count of 0.
  void ResetTimer();

  bool IsPaused() const { return isPaused; }
  // Pausing also stores the count and skips the count of the next frame.
  void SetIsPaused(bool paused);

 protected:
  void Update() override;
  void OnApplicationPause(bool paused) override { isPaused = paused; }

 private:
  void Store() const;

  int secondsPast_ = 0;
  float fraction = 0;
  bool isStarted = false;
  bool isPaused = false;
  bool justUnpaused = false;

  static inline engine::Ref<TarvoTimer> instance;
};

}  // namespace Tarvo::TarvoLibs::Utils

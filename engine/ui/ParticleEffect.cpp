/*
 * Times an effect from Play to its stop action; a looping one runs until Stop is called.
 */
#include "engine/ui/ParticleEffect.h"

#include "engine/Engine.h"
#include "engine/Time.h"

namespace engine {

void ParticleEffect::OnEnable() {
  if (playOnEnable_) Play();
}

void ParticleEffect::Play() {
  // State is set before activation, which may itself run OnEnable.
  playing_ = true;
  elapsed_ = 0;
  Owner().SetActive(true);
}

void ParticleEffect::Stop() {
  playing_ = false;
  if (stopAction_ == StopAction::Destroy) {
    engine::Destroy(Owner());
  } else {
    Owner().SetActive(false);
  }
}

void ParticleEffect::Update() {
  if (!playing_ || loop_) return;
  elapsed_ += Time::DeltaTime();
  // The epsilon absorbs rounding in the summed frame times.
  if (elapsed_ + FrameClock::kEpsilon >= duration_) Stop();
}

}  // namespace engine

// ParticleEffect stands for a particle system: an effect object that shows for a while and then
// goes. Playing activates its object; after `duration` seconds of scaled time (unless it loops)
// it stops, and stopping hides the object (deactivates it) or destroys it, as its stop action
// says. It plays by itself whenever its object becomes active, unless told otherwise.
// Main thread only; owned by its SceneObject.
#pragma once

#include <boost/describe/enum.hpp>

#include "engine/Behaviour.h"

namespace engine {

enum class StopAction { Disable, Destroy };
BOOST_DESCRIBE_ENUM(StopAction, Disable, Destroy)

class ParticleEffect : public Behaviour {
 public:
  double Duration() const { return duration_; }
  void SetDuration(double seconds) { duration_ = seconds; }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool PlayOnEnable() const { return playOnEnable_; }
  void SetPlayOnEnable(bool on) { playOnEnable_ = on; }
  StopAction GetStopAction() const { return stopAction_; }
  void SetStopAction(StopAction action) { stopAction_ = action; }

  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  double duration_ = 1;
  bool loop_ = false;
  bool playOnEnable_ = true;
  StopAction stopAction_ = StopAction::Disable;
  bool playing_ = false;
  double elapsed_ = 0;
};

}  // namespace engine

// Behaviour is a component with a lifecycle. The engine calls, in this order: Awake (creation: when
// it is added to, or built with, an object active in the hierarchy, else when the object first
// becomes active), OnEnable (whenever it becomes enabled on an active object), Start (once, before
// its first frame step), Update and LateUpdate every frame while enabled and active, OnDisable,
// OnDestroy (at the end of the frame in which it or its object was destroyed, if it had woken),
// and OnApplicationPause / OnApplicationQuit. Each call is a callback boundary: an exception is
// logged and the engine goes on. A behaviour also runs routines (ended for good when its object
// is deactivated or it is destroyed, not when it is only disabled) and delayed calls of its
// registered operations by name. Main thread only; owned by its SceneObject.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {

class Behaviour : public Component {
 public:
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Runs the routine's first step now; refused (logged, empty handle) on an inactive object.
  RoutineHandle StartRoutine(Routine routine);
  // Stops a routine that runs on this behaviour; a handle of another owner's routine stops nothing.
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Calls the operation registered under `method` for this type after `seconds` of scaled time,
  // in the routine phase of a later frame. An unknown name is logged and nothing is scheduled.
  // Pending calls end with the behaviour, not with its deactivation.
  void Invoke(std::string_view method, double seconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking(std::string_view method) const;

 protected:
  Behaviour() { behaviour_ = this; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions tell the engine that this type has no such step, so it is skipped.
  virtual void Update() { hasUpdate_ = false; }
  virtual void LateUpdate() { hasLateUpdate_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationQuit() {}

 private:
  friend class Engine;
  friend class RoutineScheduler;

  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool startQueued_ = false;  // on the engine's list of those to start
  bool hasUpdate_ = true;
  bool hasLateUpdate_ = true;
  size_t slot_ = 0;  // position in the engine's creation-ordered list
  std::vector<std::shared_ptr<detail::RoutineState>> routines_;
};

}  // namespace engine

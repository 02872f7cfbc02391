/*
 * Turns a behaviour's requests into calls on the running engine, passing the behaviour along as
 * owner so that its routines and delayed calls can be found and stopped again. The enabled flag is
 * kept here, while the engine runs the lifecycle steps that follow from a change.
 */
#include "engine/Behaviour.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine::Current().EnabledChanged(*this);
}

bool Behaviour::IsActiveAndEnabled() const { return enabled_ && Owner().ActiveInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
  Engine::Current().Routines().Stop(*this, handle);
}

void Behaviour::StopAllRoutines() { Engine::Current().Routines().StopAll(*this); }

void Behaviour::Invoke(std::string_view method, double seconds) {
  // typeid gives the most derived type, so an operation registered only for a base type is not
  // found here.
  const auto* type = ComponentRegistry::Global().Find(typeid(*this));
  const ComponentRegistry::Operation* op = nullptr;
  if (type) {
    if (auto it = type->operations.find(method); it != type->operations.end()) op = &it->second;
  }
  if (!op) {
    Log::Error("Trying to invoke " + TypeName() + "." + std::string(method) +
               ", which is not a registered operation.");
    return;
  }
  ComponentRegistry::Operation call = *op;
  // Capturing the bare `this` is enough: DelayedCalls checks its weak reference to the owner
  // before it makes the call.
  Engine::Current().Delayed().Schedule(
      *this, std::string(method), [this, call] { call(*this); }, seconds);
}

void Behaviour::CancelInvoke() { Engine::Current().Delayed().Cancel(*this, std::nullopt); }

void Behaviour::CancelInvoke(std::string_view method) {
  Engine::Current().Delayed().Cancel(*this, method);
}

bool Behaviour::IsInvoking(std::string_view method) const {
  return Engine::Current().Delayed().IsPending(*this, method);
}

}  // namespace engine

// EngineComponents registers the engine's own component types (UI and audio) with their
// document fields in a component registry, so scene and template documents can use them. The
// program and the tests call it once at start-up, before any engine runs; registering again
// replaces the entries. Main thread.
#pragma once

namespace engine {

class ComponentRegistry;

class EngineComponents {
 public:
  static void Register(ComponentRegistry& registry);
};

}  // namespace engine

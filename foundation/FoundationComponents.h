// FoundationComponents registers the foundation's behaviours that scene and template documents
// may carry (the audio manager with its mixer, groups, clips and sound tables; the follow
// behaviour; the empty AOTEnforcer) in a component registry. The program and the tests call it
// once at start-up, before any engine runs, after the engine's own components. Main thread.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::TarvoLibs::Utils {

class FoundationComponents {
 public:
  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace Tarvo::TarvoLibs::Utils

// BackendComponents registers the game-side behaviours of the backend (the API client and the
// cross-promotion controller) that scene documents may carry, in a component registry.
// GameComponents calls it once at start-up, last. Main thread.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

class BackendComponents {
 public:
  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game

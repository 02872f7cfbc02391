// GameComponents registers the game's behaviours that scene and template documents may carry
// (the data manager, the task table, the current house, the ad facade and the offer controller,
// with their fields) in a component registry. The program and the tests call it once at
// start-up, before any engine runs, after the foundation's components. Main thread.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

class GameComponents {
 public:
  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game

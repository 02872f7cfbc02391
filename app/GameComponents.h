// GameComponents registers every behaviour of the game that scene and template documents may
// carry, folder by folder in a fixed order (the story, whose popup base the others inherit, then
// the town, the services and the backend). The program and the tests call it once at start-up,
// before any engine runs, after the foundation's components. Main thread.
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

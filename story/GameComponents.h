// GameComponents registers the game's behaviours that scene and template documents may carry
// (the story's managers, popups and gameplay widgets, the town's navigation and tutorial, the
// services' ads, offers and rating prompt, with their fields and button handlers) in a component
// registry. The program and the tests call it once at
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

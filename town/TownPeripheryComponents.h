// TownPeripheryComponents registers the town's help, settings, quit, intro, splash and town
// object behaviours that scene and template documents may carry, with their fields and button
// handlers. GameComponents calls it once at start-up, before any engine runs. Main thread.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

class TownPeripheryComponents {
 public:
  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game

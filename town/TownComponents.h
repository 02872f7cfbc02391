// TownComponents registers the town's behaviours that scene and template documents may carry
// (the navigation and town map, the tutorial, the help, settings, quit, intro, splash and town
// object popups), with their fields and button handlers, in a component registry. GameComponents
// calls it once at start-up, after the story's. Main thread.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

class TownComponents {
 public:
  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game

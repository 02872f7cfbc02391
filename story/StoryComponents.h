// StoryComponents registers the story's behaviours that scene and template documents may carry
// (the data manager, the popup queue and its popups, the gameplay screen and its widgets), with
// their fields and button handlers, in a component registry. GameComponents calls it first, since
// the other folders' popups inherit the popup base registered here. Main thread.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

class StoryComponents {
 public:
  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game

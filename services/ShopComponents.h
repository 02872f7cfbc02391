// ShopComponents registers the shop's and the offers' behaviours that scene and template
// documents may carry (the shop with its grant handlers, the store's codeless purchase buttons
// and price labels, the offer controller, popups and countdowns, the gems-for-ad popup and the
// rating prompt) in a component registry, after the popup base. GameComponents calls it once at
// start-up, before any engine runs. Main thread.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

class ShopComponents {
 public:
  static void Register(engine::ComponentRegistry& registry);
};

}  // namespace game

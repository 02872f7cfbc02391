// ServicesComponents registers the services' behaviours that scene and template documents may
// carry (the shop and offers, the ads, the consent flow, the remote configuration, attribution
// and the social network), with their fields and button handlers, in a component registry, and
// defines the settings of the stand-ins they drive. Call both once at start-up, before any scene
// is loaded; main thread only.
#pragma once

namespace engine {
class ComponentRegistry;
class Settings;
}  // namespace engine

namespace game {

class ServicesComponents {
 public:
  static void Register(engine::ComponentRegistry& registry);
  static void DefineSettings(engine::Settings& settings);
};

}  // namespace game

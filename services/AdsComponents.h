// AdsComponents registers the component types of the ads, the consent flow and the remote
// configuration with their document fields and the operations called by name. Call once at
// start-up, before any scene is loaded; main thread only.
#pragma once

namespace engine {
class ComponentRegistry;
class Settings;
}  // namespace engine

namespace game {

class AdsComponents {
 public:
  static void Register(engine::ComponentRegistry& registry);
  static void DefineSettings(engine::Settings& settings);
};

}  // namespace game

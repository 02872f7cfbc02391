// DemoScene is the behaviour of the engine's small demonstration scene (assets/Scenes/Demo.json),
// played until the game's own scenes exist: its button counts taps on a label and bounces with a
// click sound, and a routine sets the status line after a second. Main thread only; the engine
// owns the objects the document builds.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"

namespace engine {
class Button;
class ComponentRegistry;
class Label;
}  // namespace engine

namespace app {

class DemoScene : public engine::Behaviour {
 public:
  static constexpr const char* kName = "Demo";
  // Registers the behaviour's type and the scene.
  static void Register(engine::ComponentRegistry& registry);
  static void AddScene(engine::SceneManager& scenes);

  void ButtonTap_Clicked();

 protected:
  void Start() override;

 private:
  engine::Routine ShowReady();

  engine::Ref<engine::Label> counter_, status_;
  engine::Ref<engine::Button> button_;
  int taps_ = 0;
};

}  // namespace app

// TestManager holds the developer test panel of the main scene: its backdrop, a menu and a
// gameplay page of buttons and one toggle, and a fake banner. In this game it only hides the
// panel when it starts; none of the buttons is wired to anything. A single-instance behaviour of
// the main scene; main thread only; the engine owns it, the panel's objects belong to the scene.
#pragma once

#include <boost/describe/class.hpp>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "foundation/SingletonBehaviour.h"

namespace game {

class TestManager : public Tarvo::TarvoLibs::Utils::SingletonBehaviour<TestManager> {
 public:
  // Set in the scene.
  engine::Ref<engine::SceneObject> testBG;
  engine::Ref<engine::SceneObject> testPanelMenu;
  engine::Ref<engine::SceneObject> testPanelGamePlay;
  engine::Ref<engine::SceneObject> panelFakeBanner;
  std::vector<engine::Ref<engine::Button>> menuButtons;
  std::vector<engine::Ref<engine::Button>> gamePlayButtons;
  engine::Ref<engine::Toggle> toggle;

 protected:
  void Start() override;

 private:
  BOOST_DESCRIBE_CLASS(TestManager, (Tarvo::TarvoLibs::Utils::SingletonBehaviour<TestManager>),
                       (testBG, testPanelMenu, testPanelGamePlay, panelFakeBanner, menuButtons,
                        gamePlayButtons, toggle),
                       (), ())
};

}  // namespace game

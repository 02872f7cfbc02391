/*
 * Registers a builder under kName; the objects are created when that builder runs, not at
 * registration.
 */
#include "app/MainScene.h"

#include "app/DemoScene.h"
#include "engine/SceneObject.h"
#include "story/DataManagerNEW.h"

namespace app {

void MainScene::Register(engine::SceneManager& scenes) {
  scenes.Register(kName, [] {
    engine::SceneObject::Create("DataManagerNEW").AddComponent<game::DataManagerNEW>();
    DemoScene::Build();
  });
}

}  // namespace app

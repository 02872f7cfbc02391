/*
 * Hides the backdrop, both pages and the fake banner at start, skipping unset references.
 */
#include "town/TestManager.h"

namespace game {

void TestManager::Start() {
  for (const engine::Ref<engine::SceneObject>& panel :
       {testBG, testPanelMenu, testPanelGamePlay, panelFakeBanner}) {
    if (engine::SceneObject* object = panel.Get()) object->SetActive(false);
  }
}

}  // namespace game

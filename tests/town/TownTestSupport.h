// The town tests' fixture: the gameplay tests' main scene, and popups of the town made from their
// templates under the popup layer, prepared and shown as the game does.
#pragma once

#include <string>

#include "engine/document/Template.h"
#include "story/PopupManager.h"
#include "tests/story/GameplayTestSupport.h"

namespace gameplaytest {

class TownTest : public GameplayTest {
 protected:
  // The popup of the template at `path`, shown with a close action that counts in `closed_`,
  // once its entrance has ended.
  template <class P>
  P& ShowPopup(const std::string& path) {
    Engine();
    auto& layer = *game::PopupManager::instance()->resultPopupParent;
    P& popup = engine::Template<P>(path).Instantiate(&layer);
    popup.Init().Show([this] { ++closed_; });
    Advance(0.6);
    return popup;
  }

  int closed_ = 0;
};

}  // namespace gameplaytest

// Helpers of the town's tests over the gameplay fixture: the navigation, the frames, the map
// content's height in the town camera's units, the clips played, the stars of a house set as a
// finished life would have left them, and town popups made from their templates under the popup
// layer, prepared and shown as the game does. Test thread only (the engine's main thread); the
// popups belong to the engine's scene, the fixture owns the rest as GameplayTest does.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/document/Template.h"
#include "engine/tween/Tweens.h"
#include "story/data/DataManagerNEW.h"
#include "story/data/GameProggressSaveData.h"
#include "story/popups/PopupManager.h"
#include "tests/support/game/GameplayTest.h"
#include "town/DiamondsPanel.h"
#include "town/FrameScript.h"
#include "town/MenuManagerNEW.h"
#include "town/ProgressBarStar.h"

namespace towntest {

using Panel = game::MenuManagerNEW::PanelType;

class TownTest : public gameplaytest::GameplayTest {
 protected:
  game::MenuManagerNEW& Menu() {
    Engine();
    return *game::MenuManagerNEW::instance();
  }
  game::FrameScript& Frame(int house) {
    return *Menu().framesInMenu.at(static_cast<size_t>(house));
  }
  float MapHeight() {
    return game::MenuManagerNEW::MapHeightOf(Menu().contentMap->GetTransform().Position().y);
  }
  bool MapMoving() { return engine::Tweens::IsTweening(Menu().contentMap->GetTransform()); }
  bool Blocked() { return Menu().GetActivityOfDisablePanel(); }
  // How often the clip was played so far.
  static int Plays(const std::string& clip) {
    const auto& played = engine::AudioSystem::Current().Played();
    return static_cast<int>(std::count_if(
        played.begin(), played.end(), [&](const engine::PlayRecord& p) { return p.clip == clip; }));
  }
  // The task flags of a house's row in the progress table.
  void SetStars(int house, std::vector<int> flags) {
    Engine();
    auto& table = game::GameProggressSaveData::DataContainer().CompletedTaskAmount();
    table.at(static_cast<size_t>(house)) = json::Array<int>(flags.begin(), flags.end());
  }
  static int Stars(int house) {
    int full = 0;
    for (const auto& star :
         game::MenuManagerNEW::instance()->framesInMenu.at(static_cast<size_t>(house))->starsFull) {
      full += star->Owner().ActiveSelf() ? 1 : 0;
    }
    return full;
  }
  // Taps through the first-run intro's three next buttons as soon as each takes a tap, and waits
  // for the intro to go; false when it never did.
  bool PlayIntro() {
    for (const char* next : {"Text1/Next", "Next3/Next", "Next5/Next"}) {
      const std::string tap = std::string("tap Popups/PopupIntro/") + next;
      if (!AdvanceUntil([&] { return Try(tap).empty(); }, 15)) return false;
    }
    return AdvanceUntil([this] { return !Engine().FindByPath("Popups/PopupIntro"); }, 3);
  }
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

}  // namespace towntest

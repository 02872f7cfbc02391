// PopupWarningQuitGame is the quit confirmation that the back key opens on the town menu: yes
// quits the application at once, cancel and the back key close the popup. Each back action on
// the menu creates a fresh copy, which destroys itself when closed. Main thread only; the engine
// owns the popup.
#pragma once

#include <boost/describe/class.hpp>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "story/popups/CloseablePopup.h"
#include "story/popups/IGameplayPopup.h"

namespace game {

class PopupWarningQuitGame : public CloseablePopup, public IGameplayPopup {
 public:
  engine::Ref<engine::SceneObject> panel;

  IGameplayPopup& Init();
  IGameplayPopup& Show(OnClosed onClosed) override;
  // The back key: as cancel.
  void Close() override { CloseDefaultActions(true); }
  void ButtonCancel_Clicked() { CloseDefaultActions(true); }
  // Nothing is saved on this path.
  void ButtonYes_Clicked();
  // Pops the back-button stack, destroys the popup and, with `isOncloseInvoke`, calls `onClosed`.
  void CloseDefaultActions(bool isOncloseInvoke);

 private:
  OnClosed onClosed_;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(PopupWarningQuitGame, (CloseablePopup, IGameplayPopup), (panel), (), ())
};

}  // namespace game

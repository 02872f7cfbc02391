/*
 * Keeps the quit confirmation hidden until Show, then either quits the application or closes,
 * dropping the stored callback first when the caller asks for a silent close.
 */
#include "town/PopupWarningQuitGame.h"

#include "engine/Application.h"

namespace game {

IGameplayPopup& PopupWarningQuitGame::Init() {
  Owner().SetActive(false);
  return *this;
}

IGameplayPopup& PopupWarningQuitGame::Show(OnClosed onClosed) {
  onClosed_ = std::move(onClosed);
  OpenAndScaleIn(*panel);
  PlayShowSound(0.1f);
  return *this;
}

void PopupWarningQuitGame::ButtonYes_Clicked() { engine::Application::Quit(); }

void PopupWarningQuitGame::CloseDefaultActions(bool isOncloseInvoke) {
  if (!isOncloseInvoke) onClosed_ = nullptr;
  DestroyAndNotify(onClosed_);
}

}  // namespace game

// CloseablePopup is the base of every popup: it ties an open popup to the back-button stack
// (DataManagerNEW::CurrentBackButtonTarget) — Open pushes the popup's object, Close pops it when
// it is on top — and closes the popup on top when the back key goes down. A subclass that
// overrides Update calls this one's. Main thread only; the engine owns the popup.
#pragma once

#include <functional>

#include "engine/Behaviour.h"
#include "engine/SceneObject.h"

namespace game {

class CloseablePopup : public engine::Behaviour {
 public:
  // Pushes the popup's object on the back-button stack (also when it is there already).
  virtual void Open();
  // Pops the back-button stack when its top is this popup's object; subclasses call this first.
  virtual void Close();

 protected:
  CloseablePopup() = default;
  // The back key: when this popup is on top, pops it and closes the popup.
  void Update() override;
  // This popup's object is the top of the back-button stack.
  bool IsOnTop() const;

  // Opens the popup, shows its object and scales `panel` in from 0 to `scale` over `seconds`
  // (ease OutBack, real time).
  void OpenAndScaleIn(engine::SceneObject& panel, float scale = 1, double seconds = 0.5);
  // The popupShow sound after `seconds` of real time, unless the popup is gone by then.
  void PlayShowSound(float seconds);
  // The end of a close: pops the stack when on top, destroys the popup and calls `onClosed`
  // (may be none) once. False, and nothing done, when the popup has ended before.
  bool DestroyAndNotify(std::function<void()>& onClosed);
  bool HasEnded() const { return ended_; }

 private:
  bool ended_ = false;
};

}  // namespace game

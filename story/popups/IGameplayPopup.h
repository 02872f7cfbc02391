// IGameplayPopup is the contract by which the popup queue and other callers show a configured
// popup and learn when it is gone: Show opens the popup and keeps `onClosed`, which the popup
// calls once when it has closed. GameplayPopupRef is how a configured popup is kept until it is
// shown: a popup behaviour as long as its object lives, or a plain popup it owns. Main thread.
#pragma once

#include <functional>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace game {

class IGameplayPopup {
 public:
  using OnClosed = std::function<void()>;

  // Opens the popup; `onClosed` (may be none) runs once after it has closed. Gives the popup.
  virtual IGameplayPopup& Show(OnClosed onClosed) = 0;
  // The queue drops the popup unshown, just before destroying it: it gives back what it took
  // from the screen, or that would die with it.
  virtual void OnDropped() {}

 protected:
  ~IGameplayPopup() = default;
};

class GameplayPopupRef {
 public:
  GameplayPopupRef() = default;
  // A popup behaviour is kept by a weak handle; any other popup must be given as shared.
  GameplayPopupRef(IGameplayPopup& popup)
      : behaviour_(dynamic_cast<engine::Behaviour*>(&popup)), popup_(&popup) {}
  explicit GameplayPopupRef(std::shared_ptr<IGameplayPopup> plain)
      : popup_(plain.get()), plain_(std::move(plain)) {}

  // The popup, or none once its object is destroyed.
  IGameplayPopup* Get() const { return plain_ || behaviour_ ? popup_ : nullptr; }
  // The popup's behaviour while it lives; none for a plain popup.
  engine::Behaviour* Behaviour() const { return behaviour_.Get(); }

 private:
  engine::Ref<engine::Behaviour> behaviour_;
  IGameplayPopup* popup_ = nullptr;
  std::shared_ptr<IGameplayPopup> plain_;
};

}  // namespace game

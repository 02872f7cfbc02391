// PopupCollectMoreStar tells the player how many more stars a locked town object needs, with the
// stars collected and the object's threshold; its button and the back key close it. A tap on the
// locked object creates it, and it destroys itself when closed. Main thread only; the engine
// owns the popup.
#pragma once

#include <boost/describe/class.hpp>
#include <string>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "story/popups/CloseablePopup.h"
#include "story/popups/IGameplayPopup.h"

namespace game {

class PopupCollectMoreStar : public CloseablePopup, public IGameplayPopup {
 public:
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<engine::Label> textMessage;
  engine::Ref<engine::Label> textStar;
  engine::Ref<engine::Button> button;

  // Leaves the popup hidden with `message` and "num1/num2".
  IGameplayPopup& Init(const std::string& message, int num1, int num2);
  IGameplayPopup& Show(OnClosed onClosed) override;
  // The back key and the button.
  void Close() override { CloseDefaultActions(); }
  void CloseDefaultActions();

 private:
  OnClosed onClosed_;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(PopupCollectMoreStar, (CloseablePopup, IGameplayPopup),
                       (panel, textMessage, textStar, button), (), ())
};

}  // namespace game

// PopupGameFinishSuccess is shown once per house when all three tasks of its story are done: the
// story's success text, the note that the life goes on, and the character's picture (for house 0
// the one of the partner picked in that life). Main thread only; the engine owns the popup.
#pragma once

#include <boost/describe/class.hpp>
#include <string>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/SerializableDictionary.h"
#include "story/popups/CloseablePopup.h"
#include "story/popups/IGameplayPopup.h"

namespace game {

class PopupGameFinishSuccess : public CloseablePopup, public IGameplayPopup {
 public:
  using HousePictures = Tarvo::TarvoLibs::Utils::SerializableDictionary<int, engine::Sprite>;

  engine::Ref<engine::Label> textMessage;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<engine::Image> imageCharacterBg;
  HousePictures spritesBG;
  engine::Sprite jackVeziSprite, edwardVeziSprite;

  IGameplayPopup& Init(int houseIndex, const std::string& successText);
  IGameplayPopup& Show(OnClosed onClosed) override;
  void Close() override;

 private:
  OnClosed onClosed_;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(PopupGameFinishSuccess, (CloseablePopup, IGameplayPopup),
                       (textMessage, button, panel, imageCharacterBg, spritesBG, jackVeziSprite,
                        edwardVeziSprite),
                       (), ())
};

}  // namespace game

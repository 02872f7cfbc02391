// PopupGameStart is the generic story-start popup: the story's name and intro text over the
// character's colours and picture. Accepting it (its start button or the back key) stores that
// the story's popup was seen and runs the continuation that starts the life; dismissing it with
// its close button leaves nothing stored and starts nothing. It also holds what every
// story-start popup stores when accepted. Main thread only; the engine owns the popup.
#pragma once

#include <boost/describe/class.hpp>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Label.h"
#include "story/gameplay/StatPanelBG.h"
#include "story/popups/CloseablePopup.h"
#include "story/popups/IGameplayPopup.h"

namespace game {

class PopupGameStart : public CloseablePopup, public IGameplayPopup {
 public:
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<engine::Label> textTitle;
  engine::Ref<engine::Label> textMessage;
  engine::Ref<StatPanelBG> statPanelBG;
  // One character picture per frame index.
  std::vector<engine::Ref<engine::SceneObject>> characters;
  int frameIndex = 0;

  // Configures the popup for the house and leaves it inactive.
  IGameplayPopup& Init(const std::string& storyName, const std::string& introText, int frameIndex);
  IGameplayPopup& Show(OnClosed onClosed) override;
  void ButtonStartLife_Clicked();
  void ButtonClose_Clicked();
  // The back key: accepts.
  void Close() override;

  // Stores, flushed, that the story-start popup of the house was accepted.
  static void StoreAccepted(int frameIndex);

 private:
  OnClosed onClosed_;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(PopupGameStart, (CloseablePopup, IGameplayPopup),
                       (panel, textTitle, textMessage, statPanelBG, characters), (), ())
};

}  // namespace game

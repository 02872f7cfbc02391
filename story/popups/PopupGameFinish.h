// PopupGameFinish is the end-of-life popup: one of four outcomes (dead, out of turns, life
// completed, congratulations) with the story's three tasks and the stars of this life. It records
// the house as the last successful one when the character lived and did a task, sends the
// finished-life event for a life that has just ended, and offers a retry, three extra turns (the
// popup stays until they are applied) or the way back to the town (also the back key). Main
// thread only; the engine owns the popup; the house is the gameplay screen's.
#pragma once

#include <array>
#include <boost/describe/class.hpp>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "story/data/TaskData.h"
#include "story/gameplay/StatPanelBG.h"
#include "story/gameplay/TaskScript.h"
#include "story/popups/CloseablePopup.h"
#include "story/popups/IGameplayPopup.h"

namespace game {

class PopupGameFinish : public CloseablePopup, public IGameplayPopup {
 public:
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<engine::Label> textTitle;
  engine::Ref<engine::Label> textMessage;
  engine::Ref<engine::SceneObject> panelElements;
  engine::Ref<StatPanelBG> statPanelBG;
  engine::Ref<engine::SceneObject> panel3ButtonPanel, panel2ButtonPanel;
  engine::Ref<engine::Label> textRetryIn2Buttons, textNextIn2Buttons;
  engine::Ref<engine::Label> textRetryIn3Buttons, textNextIn3Buttons;
  engine::Ref<engine::Label> textFeeOnExtraTurnsButton;
  std::vector<engine::Ref<engine::SceneObject>> emptyStars, fullStars;
  std::vector<engine::Ref<TaskScript>> tasks;
  std::vector<engine::Ref<engine::Image>> characters;
  int starCounterCompleted = 0;

  // For the gameplay screen's house; `isFinishNew`: the life has just ended.
  IGameplayPopup& Init(const std::array<TaskData, 3>& _tasks, bool isFinishNew);
  IGameplayPopup& Show(OnClosed onClosed) override;
  // The back key: as the next button.
  void Close() override;
  void ButtonRetry_Clicked();
  void ButtonAdd3Turn_Clicked();
  void ButtonNext_Clicked();

 private:
  OnClosed onClosed_;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(PopupGameFinish, (CloseablePopup, IGameplayPopup),
                       (panel, textTitle, textMessage, panelElements, statPanelBG,
                        panel3ButtonPanel, panel2ButtonPanel, textRetryIn2Buttons,
                        textNextIn2Buttons, textRetryIn3Buttons, textNextIn3Buttons,
                        textFeeOnExtraTurnsButton, emptyStars, fullStars, tasks, characters),
                       (), ())
};

}  // namespace game

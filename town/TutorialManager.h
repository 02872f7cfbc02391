// TutorialManager builds the tutorial bubbles from their templates and hands them to the popup
// queue's Tutorial queue, with the caller's action to run when a bubble has closed: the town's
// welcome and first-frame bubbles, which point at a story frame that also closes them, and the
// gameplay screen's four (the choices, the first task, the boosters, all tasks). A
// single-instance behaviour of the main scene; main thread only; the templates and anchors belong
// to the scene.
#pragma once

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <functional>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/document/Template.h"
#include "engine/ui/Button.h"
#include "foundation/SerializableDictionary.h"
#include "foundation/SingletonBehaviour.h"
#include "story/popups/PopupManager.h"
#include "town/PopupTutorial.h"
#include "town/TutorialHelper.h"

namespace game {

class ChoiceButton;
class FrameScript;
class TaskScript;

enum class TutorialPopupNames {
  tutWelcome = 1,
  handPanel = 6,
  tutPopup1_Choices = 2,
  tutPopup2_1Task = 3,
  tutPopup3_2Task = 4,
  tutPopup4_3Task = 5,
  popupGameFinish = 6,
};
BOOST_DESCRIBE_ENUM(TutorialPopupNames, tutWelcome, handPanel, tutPopup1_Choices, tutPopup2_1Task,
                    tutPopup3_2Task, tutPopup4_3Task, popupGameFinish)

class TutorialPopupType_TutorialPopup_Dict
    : public Tarvo::TarvoLibs::Utils::SerializableDictionary<TutorialPopupNames,
                                                             engine::Template<PopupTutorial>> {};
class TutorialPopupType_PlaceHolders_Dict
    : public Tarvo::TarvoLibs::Utils::SerializableDictionary<TutorialPopupNames,
                                                             engine::Ref<engine::SceneObject>> {};

class TutorialManager : public Tarvo::TarvoLibs::Utils::SingletonBehaviour<TutorialManager> {
 public:
  using AfterMethod = PopupManager::DelegatePopupCallBack;

  TutorialPopupType_TutorialPopup_Dict tutorialPopups;
  TutorialPopupType_PlaceHolders_Dict placeHoldersGamePlay;

  // Stores "ShowedTutorialWelcome" first. The town bubbles end the popup chain when they close.
  void ShowTutorialWelcome(FrameScript& frame0, AfterMethod onClosed);
  void ShowHandPanel(FrameScript& frame, AfterMethod onClosed);
  void ShowTutorialPopup1_Choices(const std::vector<engine::Ref<ChoiceButton>>& choiceButtons,
                                  engine::SceneObject* turnObject, AfterMethod afterMethod);
  void ShowTutorialPopup2_OneTask(const std::vector<engine::Ref<TaskScript>>& tasks,
                                  engine::SceneObject* avatarObj, AfterMethod afterMethod);
  void ShowTutorialPopup3_Boosters(engine::Button* buttonHowTo, AfterMethod afterMethod);
  void ShowTutorialPopup4_AllTask(const std::vector<engine::Ref<TaskScript>>& tasks,
                                  AfterMethod afterMethod);

 private:
  // Creates the bubble of `key` with `helper` and queues it; a missing template is a scene error.
  void Queue(TutorialPopupNames key, TutorialHelper helper, AfterMethod afterMethod,
             PopupManager::PopupTypeSub subType = PopupManager::PopupTypeSub::Default);
  // A bubble that points at the frame, brings it to front and closes with its button.
  static TutorialHelper FrameHelper(FrameScript& frame);
  // The anchor of `key`; a missing one is a scene error.
  engine::Ref<engine::SceneObject> Anchor(TutorialPopupNames key) const;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(TutorialManager,
                       (Tarvo::TarvoLibs::Utils::SingletonBehaviour<TutorialManager>),
                       (tutorialPopups, placeHoldersGamePlay), (), ())
};

}  // namespace game

/*
 * Turns a request for a tutorial step into a bubble waiting in the popup queue. Each public method
 * fills a TutorialHelper with scene objects, then Queue looks up the template by key, instantiates
 * it, initialises it with the helper and passes it on with the caller's callback. The two town
 * bubbles give the hand a place to point and use DontCallShowNextPopup; the four gameplay bubbles
 * leave the hand list empty and use the default sub-type.
 */
#include "town/TutorialManager.h"

#include <boost/describe/enum_to_string.hpp>
#include <stdexcept>
#include <string>

#include "engine/Prefs.h"
#include "story/gameplay/ChoiceButton.h"
#include "story/gameplay/TaskScript.h"
#include "town/FrameScript.h"

namespace game {
namespace {

// Used for error texts only; a value with no described enumerator gives "?".
std::string NameOf(TutorialPopupNames key) { return boost::describe::enum_to_string(key, "?"); }

}  // namespace

engine::Ref<engine::SceneObject> TutorialManager::Anchor(TutorialPopupNames key) const {
  auto found = placeHoldersGamePlay.find(key);
  if (found == placeHoldersGamePlay.end()) {
    throw std::logic_error("The tutorial has no anchor for " + NameOf(key));
  }
  return found->second;
}

// The template is looked up before anything is created, so a missing key throws without leaving a
// bubble behind. PopupManager must already exist, because its instance is dereferenced directly.
void TutorialManager::Queue(TutorialPopupNames key, TutorialHelper helper, AfterMethod afterMethod,
                            PopupManager::PopupTypeSub subType) {
  auto found = tutorialPopups.find(key);
  if (found == tutorialPopups.end()) {
    throw std::logic_error("The tutorial has no bubble for " + NameOf(key));
  }
  PopupManager& popups = *PopupManager::instance();
  PopupTutorial& bubble = found->second.Instantiate(popups.resultPopupParent.Get());
  PopupManager::PopupQueueObject entry;
  entry.afterMethodDelegate = std::move(afterMethod);
  entry.subPopupType = subType;
  popups.ShowTutorialPopup(bubble.Init(helper), std::move(entry));
}

// A frame without a button gives an empty close list, so the frame then offers the bubble no extra
// way to close. The panel position is left for the caller to set.
TutorialHelper TutorialManager::FrameHelper(FrameScript& frame) {
  TutorialHelper helper;
  helper.listItemsToFront.emplace_back(&frame.Owner());
  helper.listItemsPositionsForHand.emplace_back(&frame.Owner());
  if (frame.ButtonFrame()) helper.listCloseButtons.emplace_back(frame.ButtonFrame());
  return helper;
}

// The flag is saved before the anchor and template lookups, so it stays stored even if one of them
// throws.
void TutorialManager::ShowTutorialWelcome(FrameScript& frame0, AfterMethod onClosed) {
  engine::Prefs::SetInt("ShowedTutorialWelcome", 1);
  engine::Prefs::Save();
  TutorialHelper helper = FrameHelper(frame0);
  helper.panelNewPosition = Anchor(TutorialPopupNames::tutWelcome);
  Queue(TutorialPopupNames::tutWelcome, std::move(helper), std::move(onClosed),
        PopupManager::PopupTypeSub::DontCallShowNextPopup);
}

void TutorialManager::ShowHandPanel(FrameScript& frame, AfterMethod onClosed) {
  Queue(TutorialPopupNames::handPanel, FrameHelper(frame), std::move(onClosed),
        PopupManager::PopupTypeSub::DontCallShowNextPopup);
}

// Empty references are skipped. With three choices of which one is empty, two choices and then
// turnObject go to the front, and two buttons close the bubble.
void TutorialManager::ShowTutorialPopup1_Choices(
    const std::vector<engine::Ref<ChoiceButton>>& choiceButtons, engine::SceneObject* turnObject,
    AfterMethod afterMethod) {
  TutorialHelper helper;
  for (const auto& choice : choiceButtons) {
    if (!choice) continue;
    helper.listItemsToFront.emplace_back(&choice->Owner());
    helper.listCloseButtons.emplace_back(&choice->Button());
  }
  helper.listItemsToFront.emplace_back(turnObject);
  Queue(TutorialPopupNames::tutPopup1_Choices, std::move(helper), std::move(afterMethod));
}

// The avatar goes in ahead of the tasks, and no close buttons are added.
void TutorialManager::ShowTutorialPopup2_OneTask(const std::vector<engine::Ref<TaskScript>>& tasks,
                                                 engine::SceneObject* avatarObj,
                                                 AfterMethod afterMethod) {
  TutorialHelper helper;
  helper.panelNewPosition = Anchor(TutorialPopupNames::tutPopup2_1Task);
  helper.listItemsToFront.emplace_back(avatarObj);
  for (const auto& task : tasks) {
    if (task) helper.listItemsToFront.emplace_back(&task->Owner());
  }
  Queue(TutorialPopupNames::tutPopup2_1Task, std::move(helper), std::move(afterMethod));
}

// A null button still queues the bubble, with nothing in front and no extra close button.
void TutorialManager::ShowTutorialPopup3_Boosters(engine::Button* buttonHowTo,
                                                  AfterMethod afterMethod) {
  TutorialHelper helper;
  if (buttonHowTo) {
    helper.listItemsToFront.emplace_back(&buttonHowTo->Owner());
    helper.listCloseButtons.emplace_back(buttonHowTo);
  }
  Queue(TutorialPopupNames::tutPopup3_2Task, std::move(helper), std::move(afterMethod));
}

// An empty task list still queues the bubble, but a missing anchor throws first.
void TutorialManager::ShowTutorialPopup4_AllTask(const std::vector<engine::Ref<TaskScript>>& tasks,
                                                 AfterMethod afterMethod) {
  TutorialHelper helper;
  helper.panelNewPosition = Anchor(TutorialPopupNames::tutPopup4_3Task);
  for (const auto& task : tasks) {
    if (task) helper.listItemsToFront.emplace_back(&task->Owner());
  }
  Queue(TutorialPopupNames::tutPopup4_3Task, std::move(helper), std::move(afterMethod));
}

}  // namespace game

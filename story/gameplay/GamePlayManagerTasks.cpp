// The tasks, stars and the end of a life on the gameplay screen.
#include <string>

#include "engine/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/CoroutineManagerExtensions.h"
#include "foundation/MyUtil.h"
#include "foundation/WaitAndDoUtil.h"
#include "services/analytics/AdjustEventController.h"
#include "services/analytics/FirebaseEventController.h"
#include "story/content/MyConstants.h"
#include "story/data/CurrentGameDatas.h"
#include "story/data/DataManagerNEW.h"
#include "story/data/GameProggressSaveData.h"
#include "story/gameplay/GamePlayManager.h"
#include "story/popups/PopupGameFinish.h"
#include "story/popups/PopupGameFinishSuccess.h"
#include "town/DiamondsPanel.h"
#include "town/MenuManagerNEW.h"
#include "town/TutorialManager.h"

namespace game {
namespace {

using Tarvo::TarvoLibs::Utils::MyUtil;
using Tarvo::TarvoLibs::Utils::WaitAndDoUtil;

// Has to equal TaskScript's own kDoneFill: a repeat completion paints the row from here, a first
// one from there.
constexpr const char* kDoneFill = "7BC042";
constexpr const char* kAllTasksTemplate = "Popups/GamePlayPopups/PopupGameAllTaskCompleted";
constexpr const char* kAllTasksOldTemplate = "Popups/GamePlayPopups/PopupGameAllTaskCompletedOld";
// Inclusive bound: house index 9 still uses kAllTasksTemplate, and index 10 is the first to use
// kAllTasksOldTemplate.
constexpr int kNewTemplatesUpToHouse = 9;

void SetBlocker(bool on) {
  if (MenuManagerNEW* menu = MenuManagerNEW::instance()) menu->ChangeActivityOfDisablePanel(on);
}

// Both services match exact totals: 8 reaches Firebase and Adjust, 30 reaches Firebase only, 12
// reaches neither. Call it once per counted star, or an event repeats or is skipped.
void SendStarMilestone(int total) {
  if ((total >= 1 && total <= 10) || total == 15 || total == 20 || total == 25 || total == 30) {
    FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys::c_earn_star_, total);
  }
  std::string token;
  switch (total) {
    case 8:
      token = AdjustEventController::EARN_8_STAR();
      break;
    case 10:
      token = AdjustEventController::EARN_10_STAR();
      break;
    case 15:
      token = AdjustEventController::EARN_15_STAR();
      break;
    case 20:
      token = AdjustEventController::EARN_20_STAR();
      break;
    case 25:
      token = AdjustEventController::EARN_25_STAR();
      break;
    default:
      return;
  }
  AdjustEventController::SendAdjustEvent(token);
}

// Sets a one-time preference marker and flushes the store; false when it was there already.
bool MarkOnce(const std::string& key) {
  if (engine::Prefs::HasKey(key)) return false;
  engine::Prefs::SetInt(key, 1);
  engine::Prefs::Save();
  return true;
}

}  // namespace

// Works against two records: the house's arrIsTaskCompletedNew and the progress table, which
// remembers whether the reward was paid. True means this call paid the gems. False covers an unmet
// task, one already flagged in the house and a repeat of a rewarded one, so CheckAndShowTasks
// reads the flag again to tell them apart.
bool GamePlayManager::CompleteTask(size_t i, bool flyIn) {
  if (currentHouse->arrIsTaskCompletedNew[i] || !tasks[i].activator || !tasks[i].activator()) {
    return false;
  }
  currentHouse->arrIsTaskCompletedNew[i] = true;
  DataManagerNEW::SaveHouseData();
  auto& table = GameProggressSaveData::DataContainer();
  int& earned = table.CompletedTaskAmount()
                    .at(static_cast<size_t>(CurrentGameDatas::currentHouseIndex))
                    .at(i);
  if (earned == 1) return false;
  if (flyIn) DiamondsPanel::animPlaying = true;
  DataManagerNEW::SetDiamonds(DataManagerNEW::Diamonds() + MyConstants::TASKCOMPLETEDADDGEM);
  // The reference points into the table, so this write has to come before the total, the save and
  // the milestone below.
  earned = 1;
  table.SetTotalCompletedTasks(table.TotalCompletedTasks());
  DataManagerNEW::SaveGameProgressData();
  GameProggressSaveData::OnGameProggresDataChanged.Invoke();
  SendStarMilestone(table.TotalCompletedTasks());
  return true;
}

// Counts the finished tasks in n while completing those whose activator now holds. A first
// completion starts the star flight and SetStarVisibility, which turns to the popups after its
// wait; without one the popup queue is served at once.
void GamePlayManager::CheckAndShowTasks() {
  if (!currentHouse) return;
  int n = 0;
  int j = 0;
  bool newStar = false;
  for (size_t i = 0; i < tasks.size(); ++i) {
    if (currentHouse->arrIsTaskCompletedNew[i]) {
      ++n;
      continue;
    }
    const bool firstTime = CompleteTask(i, true);
    // CompleteTask returns false for an open task as well as for a repeat; the flag separates the
    // two.
    if (!currentHouse->arrIsTaskCompletedNew[i]) continue;
    ++n;
    j = static_cast<int>(i);
    if (firstTime) {
      newStar = true;
      continue;
    }
    // A repeat completion gets no gems and no flight, just a pulse to 1.2 and back on the avatar
    // star and the tick. Either may be missing and is then null.
    for (engine::SceneObject* pulsed :
         {arrStarOnAvatarFull.size() > i ? arrStarOnAvatarFull[i].Get() : nullptr,
          arrTaskObject[i]->IconTick() ? &arrTaskObject[i]->IconTick()->Owner() : nullptr}) {
      if (!pulsed) continue;
      engine::Tweens::Scale(pulsed->GetTransform(), 1.2f, 0.5)
          .SetEase(engine::Ease::OutBack)
          .SetLoops(2, engine::LoopType::Yoyo);
    }
    arrTaskObject[i]->FillArea().SetColor(MyUtil::GetRgbaValue(kDoneFill));
  }
  if (!newStar) {
    GetNextPopupAfterCheckTask();
    return;
  }
  const float wait = n < 2 ? 2.5f : 3;
  // The count includes the star being won, so its empty slot is n - 1: the second finished task
  // flies to slot 1.
  if (n >= 1 && static_cast<size_t>(n - 1) < arrStarOnAvatarEmpty.size()) {
    StartRoutine(TaskScript::MakeStarAnimation(arrTaskObject[static_cast<size_t>(j)], true,
                                               arrStarOnAvatarEmpty[static_cast<size_t>(n - 1)],
                                               wait));
  }
  Tarvo::TarvoLibs::Utils::CoroutineManagerExtensions::StartCoroutine(
      SetStarVisibility(engine::Ref<GamePlayManager>(this), n, false, wait));
}

// Swaps the empty star for the full one. Each array is checked by itself, so a slot past its end
// or an unset handle is passed over.
void GamePlayManager::LightAvatarStar(size_t slot) {
  if (slot < arrStarOnAvatarFull.size() && arrStarOnAvatarFull[slot]) {
    arrStarOnAvatarFull[slot]->SetActive(true);
  }
  if (slot < arrStarOnAvatarEmpty.size() && arrStarOnAvatarEmpty[slot]) {
    arrStarOnAvatarEmpty[slot]->SetActive(false);
  }
}

// Takes the screen as a handle because it can be destroyed during the waits, and the delayed steps
// test it again. The first half lights the stars for the finished tasks; the second, after the
// wait, picks the follow-up popups.
engine::Routine GamePlayManager::SetStarVisibility(engine::Ref<GamePlayManager> self,
                                                   int counterCompletedTask,
                                                   bool isGameStartAnimation, float waitTime) {
  const int n = counterCompletedTask;
  SetBlocker(true);
  if (!self) co_return;
  if (n > 1) {
    self->LightAvatarStar(0);
    // Each task after the first is worth half the bar: with n = 2 it grows from 0 to 0.5, with n =
    // 3 from 0.5 to 1. A life's start fills it from 0.
    const float from = isGameStartAnimation ? 0 : (n - 2) * 0.5f;
    self->starProgressValue->SetFillAmount(from);
    engine::UiTweens::Fill(*self->starProgressValue, (n - 1) * 0.5f, 1.5);
    auto light = [self](size_t slot) {
      return [self, slot] {
        if (self) self->LightAvatarStar(slot);
      };
    };
    // Slot 0 is lit already. With two tasks slot 1 follows after 1.1 s; with three, slots 1 and 2
    // follow at 0.4 and 0.8 s, inside the 1.5 s fill.
    if (n == 2) {
      WaitAndDoUtil::WaitAndDoRealtimeHb(nullptr, 1.1f, light(1));
    } else {
      WaitAndDoUtil::WaitAndDoRealtimeHb(nullptr, 0.4f, light(1));
      WaitAndDoUtil::WaitAndDoRealtimeHb(nullptr, 0.8f, light(2));
    }
  } else if (isGameStartAnimation) {
    for (int s = 0; s < n; ++s) self->LightAvatarStar(static_cast<size_t>(s));
  } else {
    // MakeStarAnimation waits 0.2 s and flies for 1 s, so 1.5 s lets the star land before its slot
    // lights up.
    WaitAndDoUtil::WaitAndDoRealtimeHb(nullptr, 1.5f, [self, n] {
      for (int s = 0; s < n && self; ++s) self->LightAvatarStar(static_cast<size_t>(s));
    });
  }
  // The blocker stays up meanwhile: from CheckAndShowTasks that is 5.5 s for a first task and 6 s
  // for later ones.
  co_await engine::WaitSeconds(waitTime + 3);
  if (!self || !self->currentHouse) co_return;

  bool extraPopup = false;
  const int house = CurrentGameDatas::currentHouseIndex;
  if (!isGameStartAnimation && n == 3) {
    if (MarkOnce("Tutorial_PopUp_4_Shown")) {
      extraPopup = true;
      self->ShowTutorialPopup4_AllTask();
    }
    // The key carries the house index, so this popup is queued once per house, while the tutorial
    // key above is shared by all houses.
    if (MarkOnce("PopupGameFinished_Shown_" + std::to_string(house))) {
      extraPopup = true;
      PopupManager& popups = *PopupManager::instance();
      engine::Template<PopupGameFinishSuccess> allTasks(
          house <= kNewTemplatesUpToHouse ? kAllTasksTemplate : kAllTasksOldTemplate);
      const std::string successText =
          self->currentHouse->storyDetails ? self->currentHouse->storyDetails->successText : "";
      PopupGameFinishSuccess& popup = allTasks.Instantiate(popups.resultPopupParent.Get());
      popups.AddPopupQueue(popup.Init(house, successText), PopupManager::PopupType::Other);
    }
  } else if (n == 1 && house == 0 && MarkOnce("Tutorial_PopUp_2_Shown")) {
    extraPopup = true;
    self->ShowTutorialPopup2_OneTask();
  }
  if (isGameStartAnimation) co_return;
  SetBlocker(false);
  PopupManager& popups = *PopupManager::instance();
  if (!extraPopup) {
    self->GetNextPopupAfterCheckTask();
  } else if (popups.popupShowedCounter == 0 && !popups.QueuesEmpty()) {
    // The follow-ups only joined their queues behind a waiting popup (the end of the life):
    // serve them, and then it, in the queue's order.
    popups.ShowNextPopup();
  }
}

void GamePlayManager::GetNextPopupAfterCheckTask() { PopupManager::instance()->ShowNextPopup(); }

void GamePlayManager::CheckAndShowCustomEvents() {
  if (!currentHouse) return;
  for (const ChoiceManager::SelectionResultData& result :
       ChoiceManager::instance()->ApplyCustomEvents()) {
    PopupManager::instance()->ShowResultPopup(result, PopupManager::PopupType::Other,
                                              dictStatItemsToFrontForPopupManager);
  }
}

void GamePlayManager::ShowGameFinishPopup(bool isFinishNew) {
  PopupManager& popups = *PopupManager::instance();
  PopupGameFinish& popup = popupGameFinish.Instantiate(popups.resultPopupParent.Get());
  popups.AddPopupQueue(popup.Init(tasks, isFinishNew), PopupManager::PopupType::FinishGame);
}

void GamePlayManager::QueueFinishForHealth() {
  // OnChoiceResultClosing can come here for several closing results while hp stays at 0 or below;
  // the flag keeps that to one finish popup.
  if (finishQueuedForHealth_) return;
  finishQueuedForHealth_ = true;
  ShowGameFinishPopup(true);
}

void GamePlayManager::OnChoiceResultClosing() {
  if (currentHouse && AttributeValue(EditorUtil::Attribute::hp) <= 0) QueueFinishForHealth();
}

void GamePlayManager::ShowTutorialPopup1_Choices() {
  TutorialManager* tutorial = TutorialManager::instance();
  // The blocker is normally lowered by the tutorial's callback; with no tutorial nothing would run
  // it.
  if (!tutorial) {
    SetBlocker(false);
    return;
  }
  tutorial->ShowTutorialPopup1_Choices(choiceButtons, turnObject.Get(), [] { SetBlocker(false); });
}

void GamePlayManager::ShowTutorialPopup2_OneTask() {
  if (TutorialManager* tutorial = TutorialManager::instance()) {
    tutorial->ShowTutorialPopup2_OneTask(arrTaskObject, avatarFrameHolder.Get(), nullptr);
  }
}

void GamePlayManager::ShowTutorialPopup3_Boosters() {
  TutorialManager* tutorial = TutorialManager::instance();
  MenuManagerNEW* menu = MenuManagerNEW::instance();
  if (tutorial)
    tutorial->ShowTutorialPopup3_Boosters(menu ? menu->ButtonHowTo() : nullptr, nullptr);
}

void GamePlayManager::ShowTutorialPopup4_AllTask() {
  if (TutorialManager* tutorial = TutorialManager::instance()) {
    tutorial->ShowTutorialPopup4_AllTask(arrTaskObject, nullptr);
  }
}

}  // namespace game

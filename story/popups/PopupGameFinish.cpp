/*
 * Fills the end-of-life popup in Init and animates it in Show. Init counts the completed tasks
 * into starCounterCompleted, picks the texts and button row from that count and the hp value,
 * stores progress, reports the finish and shrinks the animated pieces to nothing. Show then grows
 * them back and uses the same count for the stars, so it has to come after Init. The button
 * handlers leave through DestroyAndNotify with the callback that Show stored.
 */
#include "story/popups/PopupGameFinish.h"

#include <cstdint>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/AudioManager.h"
#include "foundation/WaitAndDoUtil.h"
#include "services/analytics/FirebaseEventController.h"
#include "story/content/MyConstants.h"
#include "story/data/DataManagerNEW.h"
#include "story/gameplay/GamePlayManager.h"
#include "town/MenuManagerNEW.h"

namespace game {
namespace {

using Tarvo::TarvoLibs::Utils::AudioManager;

// With a retryCounter of 9 the tenth finish is still reported; with 10 the eleventh is not.
constexpr int kMaxReportedFinishes = 10;

// The pointers refer to string literals, so an Outcome can be returned and copied without owning
// its texts.
struct Outcome {
  const char* title;
  const char* message;
  bool threeButtons;
  const char* retry;  // none: the template's label
  const char* next;
};

// The order of the tests is the priority: a dead character with all 3 tasks done still gets the
// death text, because dead is tested before the count.
Outcome OutcomeOf(bool dead, int done, bool isFinishNew) {
  if (dead) {
    return {"YOU'RE DEAD!",
            "You failed as the character's Health Points dropped to 0. You must retry.", false,
            "RETRY", "MENU"};
  }
  if (done == 0) {
    return {"OUT OF TURNS!", "You failed to complete any tasks, you must try again.", true, nullptr,
            nullptr};
  }
  // One or two tasks done. isFinishNew changes only the message and the label of the next button,
  // not the button row.
  if (done < 3) {
    if (isFinishNew) {
      return {"LIFE COMPLETED",
              "You couldn't complete all of the tasks, but you can either try again or go to the "
              "next story.",
              true, "REPLAY", "NEXT"};
    }
    return {"LIFE COMPLETED",
            "You haven't completed all of the tasks with this story, but you can always try "
            "again.",
            true, "REPLAY", "HOME"};
  }
  return {"CONGRATULATIONS!",
          "Well done! You completed all of the tasks, time to play the next story.", false,
          "REPLAY", "NEXT"};
}

}  // namespace

// Call it once per popup, with a current house set on the gameplay screen: starCounterCompleted is
// added to here and not reset first.
IGameplayPopup& PopupGameFinish::Init(const std::array<TaskData, 3>& _tasks, bool isFinishNew) {
  Owner().SetActive(false);
  GamePlayManager* gameplay = GamePlayManager::instance();
  const HouseData& house = *gameplay->currentHouse;
  const int index = house.houseIndex;
  statPanelBG->SetStatPanelBGColor(true, house.characterData);
  // Stays null when the house index has no picture in the list, so the death branch below tests it
  // again.
  engine::Image* character = nullptr;
  if (index >= 0 && static_cast<size_t>(index) < characters.size() && characters[index]) {
    character = characters[index].Get();
    character->Owner().SetActive(true);
    character->SetAlpha(1);
  }
  textFeeOnExtraTurnsButton->SetText(
      std::string("x").append(std::to_string(MyConstants::BOOSTERADDEXTRATURNS)));
  // Stops at the shorter of the two lists. A task without a stored flag counts as not done.
  for (size_t i = 0; i < tasks.size() && i < _tasks.size(); ++i) {
    tasks[i]->Owner().SetActive(true);
    const bool done = i < house.arrIsTaskCompletedNew.size() && house.arrIsTaskCompletedNew[i];
    tasks[i]->SetTaskElementsForGameFinishPopup(_tasks[i].text, done);
    if (done) ++starCounterCompleted;
  }

  const bool dead = gameplay->AttributeValue(EditorUtil::Attribute::hp) <= 0;
  // Has to follow the loop above, which produces the star count.
  const Outcome outcome = OutcomeOf(dead, starCounterCompleted, isFinishNew);
  textTitle->SetText(outcome.title);
  textMessage->SetText(outcome.message);
  panel3ButtonPanel->SetActive(outcome.threeButtons);
  panel2ButtonPanel->SetActive(!outcome.threeButtons);
  // Only the labels of the row being shown are written; a null text in the outcome leaves the
  // label as it is.
  engine::Label* retry = (outcome.threeButtons ? textRetryIn3Buttons : textRetryIn2Buttons).Get();
  engine::Label* next = (outcome.threeButtons ? textNextIn3Buttons : textNextIn2Buttons).Get();
  if (outcome.retry && retry) retry->SetText(outcome.retry);
  if (outcome.next && next) next->SetText(outcome.next);
  // Death overrides the full alpha and the panel colour set above, and skips the progress record
  // even if tasks were done.
  if (dead) {
    if (character) character->SetAlpha(1.0f / 255);
    statPanelBG->SetStatPanelBGColor(false, house.characterData);
  } else if (starCounterCompleted > 0 && DataManagerNEW::LastSuccessFrameIndex() < index) {
    // The stored index only grows: finishing house 2 when 5 is stored leaves 5.
    DataManagerNEW::SetLastSuccessFrameIndex(index);
    engine::Prefs::Save();
  }

  // These are the starting values for the tweens in Show; without them the text and panels would
  // be visible before their delays ran out.
  textMessage->SetAlpha(0);
  for (engine::SceneObject* o :
       {panelElements.Get(), panel3ButtonPanel.Get(), panel2ButtonPanel.Get()}) {
    if (o) o->GetTransform().SetLocalScale({0, 0, 0});
  }
  for (const auto& star : fullStars) {
    if (star) star->GetTransform().SetLocalScale({0, 0, 0});
  }
  // Widened before the addition, so that a very large retryCounter cannot overflow.
  const std::int64_t finishes = std::int64_t{house.retryCounter} + 1;
  if (isFinishNew && finishes <= kMaxReportedFinishes) {
    // The house goes out counted from one, so index 0 is reported as 1.
    FirebaseEventController::SendFirebaseEvent(
        FirebaseEventKeys::c_life_XPARAM0X_finished_XPARAM1X_star_XPARAM2X,
        {index + 1, static_cast<int>(finishes), starCounterCompleted});
  }
  return *this;
}

// The delays stagger the entrance: message at 0.3, panel elements at 0.6, stars from 1.0, buttons
// at 2.
IGameplayPopup& PopupGameFinish::Show(OnClosed onClosed) {
  onClosed_ = std::move(onClosed);
  OpenAndScaleIn(*panel);
  PlayShowSound(0.1f);
  engine::UiTweens::Fade(*textMessage, 1, 0.3).SetDelay(0.3);
  engine::Tweens::Scale(panelElements->GetTransform(), 1.0f, 0.3).SetDelay(0.6);
  // Both rows are scaled, but Init left just one of them active.
  for (engine::SceneObject* row : {panel3ButtonPanel.Get(), panel2ButtonPanel.Get()}) {
    engine::Tweens::Scale(row->GetTransform(), 1.0f, 0.5).SetDelay(2);
  }
  // Each star starts 0.2 after the one before: the third at 2 * 0.2 + 1.0 = 1.4, ending at 2.2.
  for (int i = 0; i < starCounterCompleted && static_cast<size_t>(i) < fullStars.size(); ++i) {
    engine::SceneObject& star = *fullStars[i];
    star.SetActive(true);
    engine::Tweens::Scale(star.GetTransform(), 1.0f, 0.8)
        .SetEase(engine::Ease::OutBack)
        .SetRealTime()
        .SetDelay(i * 0.2 + 1.0);
  }
  return *this;
}

void PopupGameFinish::Close() { ButtonNext_Clicked(); }

void PopupGameFinish::ButtonNext_Clicked() {
  // A false result means there was nothing left to close, so a repeated tap does not go back in
  // the menu a second time.
  if (!DestroyAndNotify(onClosed_)) return;
  if (MenuManagerNEW* menu = MenuManagerNEW::instance()) menu->BackButton_Clicked();
}

void PopupGameFinish::ButtonRetry_Clicked() {
  // Tested before the event, so that a second tap neither reports nor restarts again.
  if (HasEnded()) return;
  GamePlayManager* gameplay = GamePlayManager::instance();
  FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys::c_replay_life_,
                                             gameplay->currentHouse->houseIndex + 1, true);
  // The popup is closed and its callback run before the life restarts; nothing after this line
  // touches the popup's members.
  DestroyAndNotify(onClosed_);
  gameplay->RestartLife();
}

void PopupGameFinish::ButtonAdd3Turn_Clicked() {
  if (HasEnded()) return;
  GamePlayManager* gameplay = GamePlayManager::instance();
  FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys::c_life_XPARAM0X_end_extraturn,
                                             {gameplay->currentHouse->houseIndex + 1});
  // The popup stays until the turns are applied: a booster that cannot be paid leaves it open.
  engine::Ref<PopupGameFinish> self(this);
  // The callback may arrive after the popup is gone, so it holds a Ref and tests it instead of
  // capturing this.
  gameplay->BoosterAddTurnButton_Clicked([self] {
    if (self) self->DestroyAndNotify(self->onClosed_);
  });
}

}  // namespace game

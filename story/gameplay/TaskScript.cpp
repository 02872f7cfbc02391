/*
 * Switches one task row between its layouts and plays its reward. Both layout methods build on
 * SetTick and ShowRewards; MakeStarAnimation flies the star first and the gems after a wait, and
 * OnGemsArrived then gives the row its finished look. The parts tested for null may be left out of
 * a scene, while text and fillArea must be set.
 */
#include "story/gameplay/TaskScript.h"

#include <cmath>
#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/ExtensionMethods.h"
#include "foundation/MyUtil.h"
#include "foundation/WaitAndDoUtil.h"
#include "story/content/MyConstants.h"
#include "story/data/DataManagerNEW.h"
#include "town/CoinAnimator.h"
#include "town/DiamondsPanel.h"
#include "town/MenuManagerNEW.h"

namespace game {
namespace {

using Tarvo::TarvoLibs::Utils::ExtensionMethods;
using Tarvo::TarvoLibs::Utils::MyUtil;
using Tarvo::TarvoLibs::Utils::WaitAndDoUtil;

constexpr const char* kDoneFill = "7BC042";
constexpr const char* kOpenFill = "FFFFFF";
constexpr const char* kTickDoneNow = "B9D446";
constexpr const char* kTickOther = "E9DBCF";

engine::Color Code(const char* code) { return MyUtil::GetRgbaValue(code); }

}  // namespace

void TaskScript::Awake() {
  // Remembered before any flight moves the star, since ReplaceFullStarIcon returns it to this
  // place.
  if (iconStarFull) defaultPositionOfFullStar = iconStarFull->GetTransform().LocalPosition();
}

void TaskScript::SetTick(const char* colorCode) {
  if (!iconTick) return;
  engine::UiTweens::ToColor(*iconTick, Code(colorCode), 0.75);
  iconTick->Owner().GetTransform().SetLocalScale(engine::Vec3::One());
}

// The splitter and fee text follow their icon: when the icon is missing they are left as they are.
void TaskScript::ShowRewards(bool show) {
  if (iconStarFull) {
    iconStarFull->SetActive(show);
    if (splitterStar) splitterStar->SetActive(show);
    if (textFeeStar) textFeeStar->SetActive(show);
  }
  if (iconGem) {
    iconGem->Owner().SetActive(show);
    if (splitterGem) splitterGem->Owner().SetActive(show);
    if (textFeeGem) textFeeGem->SetActive(show);
  }
}

// A task done in this life gets the green fill. One done only in the previous life keeps the open
// fill and plain tick, yet it also hides its rewards and returns 1.
int TaskScript::SetElementsForGameStart(const std::string& pText, bool isTaskCompleted,
                                        bool oldCompletedTask) {
  text->SetText(pText);
  const bool done = isTaskCompleted || oldCompletedTask;
  fillArea->SetColor(Code(isTaskCompleted ? kDoneFill : kOpenFill));
  SetTick(isTaskCompleted && !oldCompletedTask ? kTickDoneNow : kTickOther);
  ShowRewards(!done);
  if (iconGem) iconGem->SetAlpha(done ? 1.0f / 255 : 1);
  return done ? 1 : 0;
}

void TaskScript::SetTaskElementsForGameFinishPopup(const std::string& pText, bool isTaskCompleted) {
  text->SetText(pText);
  fillArea->SetColor(Code(isTaskCompleted ? kDoneFill : kOpenFill));
  ShowRewards(false);
  SetTick(isTaskCompleted ? kTickDoneNow : kTickOther);
}

void TaskScript::ReplaceFullStarIcon() {
  if (!iconStarFull) return;
  engine::Transform& t = iconStarFull->GetTransform();
  t.SetLocalPosition(defaultPositionOfFullStar);
  t.SetLocalScale(engine::Vec3::One());
}

// Static and given a handle, because the row can be destroyed while the routine or one of its
// tweens is still waiting; each callback tests the handle again.
engine::Routine TaskScript::MakeStarAnimation(engine::Ref<TaskScript> self, bool isAnimateGem,
                                              engine::Ref<engine::SceneObject> targetTransform,
                                              float waitTime) {
  co_await engine::WaitSeconds(0.2);
  if (!self || !self->iconStarFull) co_return;
  if (self->splitterStar) self->splitterStar->SetActive(false);
  if (self->textFeeStar) self->textFeeStar->SetActive(false);
  engine::Transform& star = self->iconStarFull->GetTransform();
  // Grows while it flies; ReplaceFullStarIcon undoes both the scale and the move.
  engine::Tweens::Scale(star, 1.55f, 0.8);
  if (targetTransform) {
    engine::Tweens::MoveTo(star, targetTransform->GetTransform(), 1).OnComplete([self] {
      if (!self || !self->iconStarFull) return;
      ExtensionMethods::BounceAndDo(self->iconStarFull->GetTransform(), [self] {
        if (self && self->iconStarFull) self->iconStarFull->SetActive(false);
      });
    });
  }
  if (!isAnimateGem) co_return;
  // Counted from the end of the 0.2 s pause, so a waitTime of 2.5 starts the gems about 2.7 s
  // after the routine began.
  WaitAndDoUtil::WaitAndDoRealtimeHb(nullptr, waitTime, [self] {
    MenuManagerNEW* menu = MenuManagerNEW::instance();
    if (!self || !self->iconGem || !menu) return;
    if (menu->CoinAnimator) {
      menu->CoinAnimator->AnimateGemFromTask(self->iconGem->Owner(), [self] {
        if (self) self->OnGemsArrived();
      });
    }
    if (DiamondsPanel* panel = menu->diamondsPanel.Get(); panel && panel->diamondsValueField) {
      engine::Ref<engine::Label> label = panel->diamondsValueField;
      const int balance = DataManagerNEW::Diamonds();
      // CompleteTask has already added the reward, so the count starts below the stored balance:
      // with 125 stored and a reward of 25, the label runs from 100 to 125.
      engine::Tweens::Value(static_cast<float>(balance - MyConstants::TASKCOMPLETEDADDGEM),
                            static_cast<float>(balance), 1,
                            [label](float v) {
                              if (label) label->SetText(std::to_string(static_cast<int>(v)));
                            })
          .SetDelay(0.2)
          .SetTarget(*label);
    }
  });
}

// Runs as the callback of the gem flight, so the row turns green when the gems land and not when
// the task is recorded.
void TaskScript::OnGemsArrived() {
  if (iconTick) {
    engine::UiTweens::ToColor(*iconTick, Code(kTickDoneNow), 0.25);
    engine::Tweens::Scale(iconTick->Owner().GetTransform(), 1.2f, 0.5)
        .SetEase(engine::Ease::OutBack)
        .SetLoops(2, engine::LoopType::Yoyo);
  }
  if (iconGem) engine::UiTweens::Fade(*iconGem, 0, 0.25).SetDelay(0.2);
  if (splitterGem) engine::UiTweens::Fade(*splitterGem, 0, 0.25).SetDelay(0.2);
  if (textFeeGem) textFeeGem->SetActive(false);
  fillArea->SetColor(Code(kDoneFill));
}

}  // namespace game

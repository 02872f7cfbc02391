/*
 * Shows progress towards one reward step at a time and plays the claim as a chain of tweens and
 * timed waits. StartLoad displays the step at the stored index; IncreaseProgressValue either
 * refills the bar or advances that index, grants the reward and starts the show. The show runs
 * from GrowAndShow through FillProgressBar and GiftStep to Shrink, and GiftStep calls StartLoad
 * again once the claimed icon has vanished. Since the index moves before the show, the later
 * stages are handed the claimed index and do not read the stored one.
 */
#include "town/ProgressBarStar.h"

#include <algorithm>
#include <string>

#include "engine/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/ExtensionMethods.h"
#include "foundation/WaitAndDoUtil.h"
#include "story/data/DataManagerNEW.h"
#include "story/data/GameProggressSaveData.h"
#include "town/CoinAnimator.h"
#include "town/DiamondsPanel.h"
#include "town/MenuManagerNEW.h"

namespace game {
namespace {

using Tarvo::TarvoLibs::Utils::ExtensionMethods;
using Tarvo::TarvoLibs::Utils::WaitAndDoUtil;

constexpr const char* kIndexKey = "CollectedStarRewardedIndex";
constexpr double kGrowSeconds = 0.5;

// Stars are the count of completed tasks, and a claim here does not use them up.
int TotalStars() { return GameProggressSaveData::DataContainer().TotalCompletedTasks(); }

std::string Count(int value, int of) { return std::to_string(value) + "/" + std::to_string(of); }

}  // namespace

// Thresholds are running totals, not amounts per step: a player with 6 stars can claim the step at
// 3 and then the one at 6 without earning more.
ProgressBarStar::ProgressBarStar()
    : rewardClasses{{3, StarRewardType::Gem, 100},  {6, StarRewardType::Refresh, 2},
                    {10, StarRewardType::Gem, 150}, {15, StarRewardType::Discard, 2},
                    {20, StarRewardType::Gem, 200}, {25, StarRewardType::Skill, 2},
                    {30, StarRewardType::Gem, 300}} {}

// This is also the number of steps claimed: 0, the default, points at the first step, and a value
// equal to the ladder's length means it is finished.
int ProgressBarStar::CollectedStarRewardedIndex() { return engine::Prefs::GetInt(kIndexKey, 0); }

engine::RectTransform* ProgressBarStar::Rect() {
  return Owner().GetComponent<engine::RectTransform>();
}

void ProgressBarStar::Start() {
  // The star total comes from saved data, so the first display waits for the data manager when
  // that is not ready yet.
  if (DataManagerNEW::InitializedDatas()) {
    StartLoad();
  } else if (DataManagerNEW* data = DataManagerNEW::instance()) {
    engine::Ref<ProgressBarStar> self(this);
    data->OnDataManagerIsReady.Add([self] {
      if (self) self->StartLoad();
    });
  }
  // The small size, position and sprites are taken before a claim can enlarge the bar, because
  // Shrink returns to them.
  if (engine::RectTransform* rect = Rect()) smallSize = rect->Size();
  const engine::Vec3 position = Owner().GetTransform().Position();
  smallPosition = {position.x, position.y};
  if (imageBG) backgroundSmall = imageBG->GetSprite();
  if (imageFill) fillImageSmall = imageFill->GetSprite();
  if (imageFrame) frameSmall = imageFrame->GetSprite();
}

// Either pointer is null when the scene left that reference unset, and both are null for a value
// outside the enum, so callers check before use.
ProgressBarStar::Reward ProgressBarStar::RewardOf(StarRewardType type) const {
  switch (type) {
    case StarRewardType::Gem:
      return {rewGem.Get(), textFeeGem.Get()};
    case StarRewardType::Discard:
      return {rewDiscard.Get(), textFeeDiscard.Get()};
    case StarRewardType::Refresh:
      return {rewRefresh.Get(), textFeeRefresh.Get()};
    case StarRewardType::Skill:
      return {rewSkill.Get(), textFeeSkill.Get()};
  }
  return {};
}

// Inactive icons are included; unset ones are left out.
std::vector<engine::SceneObject*> ProgressBarStar::Icons() const {
  std::vector<engine::SceneObject*> icons;
  for (engine::SceneObject* icon :
       {rewGem.Get(), rewRefresh.Get(), rewDiscard.Get(), rewSkill.Get()})
    if (icon) icons.push_back(icon);
  return icons;
}

void ProgressBarStar::SetSprites(const engine::Sprite& background, const engine::Sprite& fill,
                                 const engine::Sprite& frame) {
  if (imageBG) imageBG->SetSprite(background);
  if (imageFill) imageFill->SetSprite(fill);
  if (imageFrame) imageFrame->SetSprite(frame);
}

void ProgressBarStar::StartLoad() {
  const int index = CollectedStarRewardedIndex();
  if (index < 0 || static_cast<size_t>(index) >= rewardClasses.size()) {
    Owner().SetActive(false);
    return;
  }
  // Copied, because the tween callbacks below run after this method has returned.
  const RewardClass step = rewardClasses[static_cast<size_t>(index)];
  // Capped so that surplus stars do not overfill the bar: 8 stars on a step of 6 show 6/6, while 4
  // stars show 4/6 and a fill of about 0.67.
  const int counter = std::min(TotalStars(), step.starAmount);
  engine::Ref<ProgressBarStar> self(this);
  engine::Tweens::Value(
      0, static_cast<float>(counter), 0.5,
      [self, step](float v) {
        if (!self) return;
        if (self->textStar) {
          // The cast drops the fraction, so a number appears only when the count has fully reached
          // it: 3.9 still reads 3.
          self->textStar->SetText(Count(static_cast<int>(v), step.starAmount));
        }
        if (self->progressValue) {
          self->progressValue->SetFillAmount(v / static_cast<float>(step.starAmount));
        }
      })
      .SetTarget(Owner())
      .OnComplete([self, step] {
        if (!self) return;
        const Reward reward = self->RewardOf(step.starRewardType);
        // The icon and its amount, such as +100, appear once the count has finished rising.
        if (reward.icon) reward.icon->SetActive(true);
        if (engine::Label* fee = reward.fee) {
          std::string text = "+";
          text += std::to_string(step.rewardAmount);
          fee->SetText(std::move(text));
        }
      });
}

// The button stays off during a claim, against a second tap claiming the next step mid-show.
// IncreaseProgressValue turns it back on when stars are short, and otherwise Shrink does.
void ProgressBarStar::ButtonReward_Clicked() {
  if (buttonProgressbar) buttonProgressbar->SetInteractable(false);
  IncreaseProgressValue();
}

void ProgressBarStar::IncreaseProgressValue() {
  const int index = CollectedStarRewardedIndex();
  if (index < 0 || static_cast<size_t>(index) >= rewardClasses.size()) {
    Owner().SetActive(false);
    return;
  }
  const RewardClass& step = rewardClasses[static_cast<size_t>(index)];
  const int counter = TotalStars();
  if (counter < step.starAmount) {
    if (buttonProgressbar) buttonProgressbar->SetInteractable(true);
    FillProgressBar(index, counter);
    return;
  }
  // Kept before anything is granted or shown: a stop during the show loses only the show.
  engine::Prefs::SetInt(kIndexKey, index + 1);
  engine::Prefs::Save();
  Grant(step);
  GrowAndShow(index);
}

void ProgressBarStar::Grant(const RewardClass& step) {
  switch (step.starRewardType) {
    case StarRewardType::Gem:
      // Raised before the new balance is stored; GiftStep later runs the counter label from the
      // old balance to the new one.
      DiamondsPanel::animPlaying = true;
      DataManagerNEW::SetDiamonds(DataManagerNEW::Diamonds() + step.rewardAmount);
      break;
    case StarRewardType::Discard:
      DataManagerNEW::SetFreeBoosterDiscard(DataManagerNEW::FreeBoosterDiscard() +
                                            step.rewardAmount);
      break;
    case StarRewardType::Refresh:
      DataManagerNEW::SetFreeBoosterRefresh(DataManagerNEW::FreeBoosterRefresh() +
                                            step.rewardAmount);
      break;
    case StarRewardType::Skill:
      DataManagerNEW::SetFreeBoosterSkill(DataManagerNEW::FreeBoosterSkill() + step.rewardAmount);
      break;
  }
}

// Callers pass a counter no larger than the step's starAmount, which keeps the fill within 1. The
// index must be a valid ladder position, as it is not checked here.
void ProgressBarStar::FillProgressBar(int index, int counter) {
  const int starAmount = rewardClasses[static_cast<size_t>(index)].starAmount;
  if (progressValue) {
    engine::UiTweens::Fill(*progressValue,
                           static_cast<float>(counter) / static_cast<float>(starAmount), 0.75);
  }
  if (!star) return;
  engine::Transform& t = star->GetTransform();
  // An earlier tween may still be changing the star's scale, so it is stopped and the scale reset
  // for the bounce to start from 1.
  engine::Tweens::Kill(t);
  t.SetLocalScale(engine::Vec3::One());
  engine::Ref<ProgressBarStar> self(this);
  ExtensionMethods::BounceAndDoHb(t, [self, counter, starAmount] {
    if (self && self->textStar) self->textStar->SetText(Count(counter, starAmount));
  });
}

void ProgressBarStar::GrowAndShow(int index) {
  SetSprites(backgroundBig, fillImageBig, frameBig);
  if (star) engine::Tweens::Scale(star->GetTransform(), 1.3f, kGrowSeconds);
  for (engine::SceneObject* icon : Icons())
    engine::Tweens::Scale(icon->GetTransform(), 1, kGrowSeconds);
  if (placeHolderBigPro) {
    engine::Tweens::Move(Owner().GetTransform(), placeHolderBigPro->GetTransform().Position(),
                         kGrowSeconds);
  }
  engine::Ref<ProgressBarStar> self(this);
  const engine::Vec2 from = smallSize;
  // Runs x from 0 to 10 as tenths of the way from the small size to the big one. From a small size
  // of 300 by 60, x = 5 gives 444 by 82.
  engine::Tweens::Value(0, 10, kGrowSeconds,
                        [self, from](float x) {
                          if (self && self->Rect())
                            self->Rect()->SetSize(from + (kBigSize - from) * (x / 10));
                        })
      .SetTarget(Owner())
      .OnComplete([self, index] {
        if (!self) return;
        // A claimed step is shown as exactly full, such as 6/6, even when the player holds more
        // stars.
        self->FillProgressBar(index, self->rewardClasses[static_cast<size_t>(index)].starAmount);
        WaitAndDoUtil::WaitAndDoRealtimeHb(self.Get(), 0.5f, [self, index] {
          if (self) self->GiftStep(index);
        });
      });
}

// Two sequences start side by side here: the icon bounces, vanishes and brings in the next step,
// while a separate timer shrinks the bar after 1 second. Changing one duration does not move the
// other.
void ProgressBarStar::GiftStep(int index) {
  const RewardClass step = rewardClasses[static_cast<size_t>(index)];
  engine::Ref<ProgressBarStar> self(this);
  engine::Ref<engine::SceneObject> gift(RewardOf(step.starRewardType).icon);
  if (gift) {
    ExtensionMethods::BounceAndDoWithDelayHb(gift->GetTransform(), 0.5f, [self, gift] {
      if (!gift) return;
      engine::Tweens::Scale(gift->GetTransform(), 0, 0.3).OnComplete([self, gift] {
        if (gift) gift->SetActive(false);
        // The stored index has already advanced, so this shows the next step, or hides the bar
        // after the last one.
        if (self) self->StartLoad();
      });
    });
  }
  MenuManagerNEW* menu = MenuManagerNEW::instance();
  if (step.starRewardType == StarRewardType::Gem && menu) {
    engine::Ref<CoinAnimator> animator = menu->CoinAnimator;
    WaitAndDoUtil::WaitAndDoRealtimeHb(this, 0.55f, [animator, gift] {
      if (animator && gift) animator->AnimateGemFromTask(*gift, nullptr);
    });
    if (DiamondsPanel* panel = menu->diamondsPanel.Get(); panel && panel->diamondsValueField) {
      engine::Ref<engine::Label> label = panel->diamondsValueField;
      // Grant has already added the reward, so the old balance is found by subtracting it: with
      // 250 gems now and a reward of 100, the label runs from 150 to 250.
      const int gems = DataManagerNEW::Diamonds();
      engine::Tweens::Value(static_cast<float>(gems - step.rewardAmount), static_cast<float>(gems),
                            1,
                            [label](float v) {
                              if (label) label->SetText(std::to_string(static_cast<int>(v)));
                            })
          .SetDelay(0.2)
          .SetTarget(label->Owner());
    }
  }
  WaitAndDoUtil::WaitAndDoRealtimeHb(this, 1, [self] {
    if (self) self->Shrink();
  });
}

void ProgressBarStar::Shrink() {
  if (star) engine::Tweens::Scale(star->GetTransform(), 1, kGrowSeconds);
  // Hidden icons are scaled as well, so the next step's icon does not keep the full size that
  // GrowAndShow gave it.
  for (engine::SceneObject* icon : Icons()) {
    engine::Tweens::Scale(icon->GetTransform(), 0.75f, kGrowSeconds);
  }
  engine::Ref<ProgressBarStar> self(this);
  const engine::Vec2 to = smallSize;
  // Mirrors the growth: x = 0 is the big size and x = 10 the small one, so the bar ends at the
  // size recorded in Start.
  engine::Tweens::Value(0, 10, kGrowSeconds, [self, to](float x) {
    if (self && self->Rect()) self->Rect()->SetSize(kBigSize - (kBigSize - to) * (x / 10));
  }).SetTarget(Owner());
  // The small sprites return only when the move ends, so the big artwork stays on while the bar
  // travels.
  engine::Tweens::Move(Owner().GetTransform(), {smallPosition.x, smallPosition.y, 0}, kGrowSeconds)
      .OnComplete([self] {
        if (self) self->SetSprites(self->backgroundSmall, self->fillImageSmall, self->frameSmall);
      });
  if (buttonProgressbar) buttonProgressbar->SetInteractable(true);
}

}  // namespace game

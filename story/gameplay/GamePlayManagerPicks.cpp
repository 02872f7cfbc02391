// The picks, rewarded choices and boosters of the gameplay screen.
#include <algorithm>
#include <cstdint>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/tween/Tweens.h"
#include "foundation/AudioManager.h"
#include "foundation/WaitAndDoUtil.h"
#include "services/ads/AdController.h"
#include "services/analytics/FirebaseEventController.h"
#include "story/content/ContentValue.h"
#include "story/content/MyConstants.h"
#include "story/data/DataManagerNEW.h"
#include "story/gameplay/GamePlayManager.h"
#include "story/gameplay/StatChangeAmountShower.h"
#include "story/popups/PopupBoosterDiscardChoices.h"

namespace game {
namespace {

using Tarvo::TarvoLibs::Utils::AudioManager;
using A = EditorUtil::Attribute;

// Compared with <=, so in house index 0 the choices carry no rewarded mark while 0 to 4 turns are
// played; with 5 played turns they can.
constexpr int kFirstHouseTurnsWithoutRewarded = 4;

}  // namespace

// A free choice, or any choice once ads are removed, is applied at once. A rewarded one waits for
// its ad, and the pick then happens in the ad's callback, not in this call. An empty slot only
// plays the click.
void GamePlayManager::ButtonChoice_Clicked(int choNum) {
  AudioManager::PlayButtonClick();
  const ChoiceData* choice = CurrentChoice(choNum);
  if (!choice) return;
  if (!choice->rewarded || DataManagerNEW::AdsRemoved()) {
    ApplyChoice(choNum);
    return;
  }
  AdController* ads = AdController::instance();
  if (ads && ads->IsRewardedReady()) {
    isRewardedChoiceClicked = true;
    engine::Ref<GamePlayManager> self(this);
    // Only the slot index is captured, so ApplyChoice looks the slot up again when the reward
    // arrives. The Ref is tested because the screen may be gone by then.
    ads->ShowRewarded([self, choNum] {
      if (self) self->ApplyChoice(choNum);
    });
    return;
  }
  // With no ad ready, a rewarded tap does nothing as long as some filled slot is free, since the
  // player can take that one. When every filled slot is rewarded the pick goes through without an
  // ad, or the turn would be stuck. Empty slots do not count as free.
  const bool allRewarded = std::all_of(currentChoices->begin(), currentChoices->end(),
                                       [](const auto& slot) { return !slot || slot->rewarded; });
  if (allRewarded) ApplyChoice(choNum);
}

void GamePlayManager::ApplyChoice(int choNum) {
  const ChoiceData* shown = CurrentChoice(choNum);
  // Checked again here because the call may come from an ad callback, after the house or the slots
  // have changed.
  if (!currentHouse || !shown) return;
  // A shared pointer of its own keeps the picked choice alive even if the slots are refilled while
  // ChooseChoice works on it.
  const ChoiceManager::ChoicePtr choice = (*currentChoices)[static_cast<size_t>(choNum)];
  // Both marks are set before ChooseChoice and the save below, so a saved pick is on record as
  // still owing its turn. SettleOwedTurn relies on that when the popups never reached their end.
  isTurnMustDecrease = true;
  currentHouse->isTurnOwed = true;
  alreadyGotChoices = false;
  engine::Tweens::Kill(boosterRefreshChoices->Owner().GetTransform());
  // Running tweens are stopped before the buttons are scaled to zero; one still running could
  // scale a button up again.
  KillChoiceButtonTweens();
  for (const auto& button : choiceButtons) button->Owner().GetTransform().SetLocalScale({0, 0, 0});
  std::optional<ChoiceManager::SelectionResultData> result =
      ChoiceManager::instance()->ChooseChoice(*choice);
  // The pick and its owed turn reach the file together, whatever the outcome changed.
  DataManagerNEW::SaveHouseData();
  PopupManager& popups = *PopupManager::instance();
  if (result) {
    popups.ShowResultPopup(*result, PopupManager::PopupType::ChoiceResult,
                           dictStatItemsToFrontForPopupManager);
  } else {
    // A pick without a result popup still has to move the popup queue on, because the turn is
    // consumed only once the queue has dealt with the pick.
    popups.ShowNextPopup();
  }
}

// Changes the flag on a copy, because the slot holds a shared pointer and other holders of the
// same choice must not see the change. The slot must be filled.
void GamePlayManager::ReplaceWithCopy(int slot, bool rewarded) {
  auto& choice = (*currentChoices)[static_cast<size_t>(slot)];
  auto copy = std::make_shared<ChoiceData>(*choice);
  copy->rewarded = rewarded;
  choice = std::move(copy);
}

// Brings the number of rewarded choices on screen within bounds: none in the early turns of the
// first house, otherwise at least one and at most MAXREWARDEDCOUNTLIMIT. It needs a loaded house
// and a current set of slots, as it checks neither.
void GamePlayManager::NormaliseRewardedChoices() {
  const int played = currentHouse->localStoryData.GetPlayedTurnAmount();
  std::vector<int> filled;
  listRewardedChoice.clear();
  for (int i = 0; i < static_cast<int>(ChoiceManager::kSlots); ++i) {
    const ChoiceData* choice = (*currentChoices)[static_cast<size_t>(i)].get();
    if (!choice) continue;
    filled.push_back(i);
    if (choice->rewarded) listRewardedChoice.push_back(i);
  }
  if (currentHouse->houseIndex == 0 && played <= kFirstHouseTurnsWithoutRewarded) {
    for (int slot : listRewardedChoice) ReplaceWithCopy(slot, false);
    return;
  }
  const int rewarded = static_cast<int>(listRewardedChoice.size());
  // Picks among the filled slots only, so with slots 0 and 3 filled the mark lands on 0 or 3. With
  // nothing filled the draw is skipped, as there is no index to choose.
  if (rewarded == 0 && !filled.empty()) {
    ReplaceWithCopy(
        filled[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(filled.size())))],
        true);
    return;
  }
  // Each pass clears one random mark and drops that slot from the list, so no slot is drawn twice.
  // With 4 rewarded and a limit of 2, k runs 4, 3 and two slots become free.
  for (int k = rewarded; k > MyConstants::MAXREWARDEDCOUNTLIMIT; --k) {
    const int at = engine::Random::Range(0, static_cast<int>(listRewardedChoice.size()));
    ReplaceWithCopy(listRewardedChoice[static_cast<size_t>(at)], false);
    listRewardedChoice.erase(listRewardedChoice.begin() + at);
  }
}

void GamePlayManager::GetNewChoicesForDeleted2Choice(
    const ChoiceManager::DiscardedSlots& dictSelectedChoice) {
  currentChoices = ChoiceManager::instance()->GetNew2Choices(dictSelectedChoice);
  DataManagerNEW::SaveHouseData();
  if (!currentChoices) {
    engine::Log::Error("No choices can be redrawn: the general pool is missing");
    return;
  }
  UpdateChoiceButtons(true);
}

void GamePlayManager::BoosterSetGemAdIcon() {
  for (BoosterButton* booster : Boosters()) {
    if (booster) booster->SetIcons();
  }
}

// Takes the first means that covers the cost, and takes the payment before `apply` runs. With 2
// free ones left the count becomes 1 and the gems stay untouched; with none free, gems equal to
// the price are enough and drop to 0. On the ad path `apply` is handed over and may run later, so
// it must check that its screen still exists. With no ad controller nothing happens.
void GamePlayManager::PayBooster(BoosterButton& booster, std::function<void()> apply) {
  AudioManager::PlayButtonClick();
  if (const int free = booster.FreeCount(); free > 0) {
    booster.SetFreeCount(free - 1);
    apply();
  } else if (const int gems = DataManagerNEW::Diamonds(); gems >= booster.Price()) {
    DataManagerNEW::SetDiamonds(gems - booster.Price());
    apply();
  } else if (AdController* ads = AdController::instance()) {
    ads->ShowRewarded(std::move(apply));
  }
}

void GamePlayManager::ApplyBooster(BoosterButton& booster, engine::RoutineHandle& reEnable,
                                   FirebaseEventKeys event, const std::function<void()>& body) {
  engine::Tweens::Kill(booster.Owner().GetTransform());
  booster.Button().SetInteractable(false);
  body();
  // The timer of an earlier use is dropped first. For uses at 0 s and 1.5 s, the old timer would
  // otherwise bring the button back at 2 s instead of 3.5 s.
  StopRoutine(reEnable);
  engine::Ref<BoosterButton> button(&booster);
  reEnable = Tarvo::TarvoLibs::Utils::WaitAndDoUtil::WaitAndDo(*this, 2, [button] {
    if (button) button->ShowBoosterButton();
  });
  FirebaseEventController::SendFirebaseEvent(event);
}

// Each loop is one 0.25 s leg out or back, so `loops` should be even to end at the starting size:
// 6 gives three pulses in 1.5 s after the delay. The target is held by reference and must outlive
// the tween, whose end resets the scale to one.
void GamePlayManager::PulseBar(engine::Transform& target, double delay, int loops) {
  engine::Tweens::Scale(target, 1.2f, 0.25)
      .SetDelay(delay)
      .SetId(&target)
      .SetEase(engine::Ease::OutBack)
      .SetLoops(loops, engine::LoopType::Yoyo)
      .SetRealTime()
      .OnComplete([&target] { target.SetLocalScale(engine::Vec3::One()); });
}

void GamePlayManager::BoosterRefreshButton_Clicked() {
  engine::Ref<GamePlayManager> self(this);
  PayBooster(*boosterRefreshChoices, [self] {
    if (self) self->ApplyRefreshChoices();
  });
}

void GamePlayManager::ApplyRefreshChoices() {
  ApplyBooster(*boosterRefreshChoices, refreshButtonPopupCoroutine,
               FirebaseEventKeys::c_booster_Refresh, [this] {
                 // Cleared before the draw, as ApplyChoice does after a pick, and the old buttons
                 // are hidden so that the new choices appear from zero scale.
                 alreadyGotChoices = false;
                 for (const auto& button : choiceButtons) {
                   button->Owner().GetTransform().SetLocalScale({0, 0, 0});
                 }
                 if (currentHouse) GetNewChoices(true, true);
               });
}

// Does not go through PayBooster: a free discard or enough gems opens the popup, and neither is
// deducted in this step. Only the ad path has to be completed first.
void GamePlayManager::BoosterDiscardChoiceButton_Clicked() {
  AudioManager::PlayButtonClick();
  if (DataManagerNEW::FreeBoosterDiscard() >= 1 ||
      DataManagerNEW::Diamonds() >= MyConstants::BOOSTERDISCARDCHOICES) {
    ApplyDiscardChoice();
  } else if (AdController* ads = AdController::instance()) {
    engine::Ref<GamePlayManager> self(this);
    ads->ShowRewarded([self] {
      if (self) self->ApplyDiscardChoice();
    });
  }
}

void GamePlayManager::ApplyDiscardChoice() {
  ApplyBooster(*boosterDiscardChoices, discardChoicesButtonPopupCoroutine,
               FirebaseEventKeys::c_booster_Discard, [this] {
                 PopupBoosterDiscardChoices& popup = popupBoosterDiscardChoices.Instantiate(
                     PopupManager::instance()->resultPopupParent.Get());
                 popup.Init(choiceButtons).Show(nullptr);
               });
}

void GamePlayManager::BoosterHealthPotionButton_Clicked() {
  engine::Ref<GamePlayManager> self(this);
  PayBooster(*boosterHealthPotion, [self] {
    if (self) self->ApplyHealthPotion();
  });
}

void GamePlayManager::ApplyHealthPotion() {
  ApplyBooster(*boosterHealthPotion, hpPotionButtonPopupCoroutine,
               FirebaseEventKeys::c_booster_LifePotion, [this] {
                 if (!currentHouse) return;
                 PulseBar(statBarHp->Owner().GetTransform(), 0.25, 6);
                 ChoiceManager::instance()->ApplyChoiceResultChange(
                     ChoiceResultChange(EditorUtil::ChoiceResultChange_Types::hp,
                                        json::Value(MyConstants::BOOSTERHEALTHPOTIONADDHEALTH),
                                        ChoiceResultChange::Modifier::add));
                 OnAttributeChanged(A::hp, MyConstants::BOOSTERHEALTHPOTIONADDHEALTH);
                 // The popup is shown only if some queued change is not zero; entries of 0 alone
                 // would leave it with nothing to float.
                 const bool pending =
                     std::any_of(statChanges.begin(), statChanges.end(),
                                 [](const auto& change) { return change.second != 0; });
                 if (pending) PopupManager::instance()->ShowStatsChangedPopup(*this, nullptr);
                 DataManagerNEW::SaveHouseData();
               });
}

void GamePlayManager::BoosterSkillButton_Clicked() {
  engine::Ref<GamePlayManager> self(this);
  PayBooster(*boosterSkill, [self] {
    if (self) self->ApplySkill();
  });
}

void GamePlayManager::ApplySkill() {
  ApplyBooster(
      *boosterSkill, skillButtonPopupCoroutine, FirebaseEventKeys::c_booster_SkillBoost, [this] {
        if (!currentHouse) return;
        engine::Label* text = boosterSkill->TextskillBoosterStat();
        // One index serves kSkills, bars and arraySkillBoosterStats, so all three must keep the
        // order b, m, a, c. This is not the order of Bars().
        const int r = engine::Random::Range(0, 4);
        constexpr A kSkills[] = {A::b, A::m, A::a, A::c};
        ImageFillExtended* bars[] = {statBarB.Get(), statBarM.Get(), statBarA.Get(),
                                     statBarC.Get()};
        const A attribute = kSkills[r];
        ImageFillExtended& bar = *bars[r];
        // Applied and saved at once: only the presentation follows.
        int& value = currentHouse->localStoryData.attributes[attribute];
        value =
            std::clamp(value + MyConstants::BOOSTERSKILLADDSKILL, 0, MyConstants::MAXVALSTATBMAC);
        DataManagerNEW::SaveHouseData();
        PulseBar(bar.Owner().GetTransform(), 0.25, 6);
        engine::Ref<engine::SceneObject> marker;
        if (static_cast<size_t>(r) < arraySkillBoosterStats.size()) {
          marker = arraySkillBoosterStats[static_cast<size_t>(r)];
        }
        if (marker) marker->SetActive(true);
        engine::Ref<GamePlayManager> self(this);
        // Without a label there is no flight to wait for, so the bar is brought up to date at
        // once.
        if (!text) {
          UpdateAttributeVisual(attribute);
          return;
        }
        engine::Transform& flying = text->Owner().GetTransform();
        flying.SetLocalScale({0, 0, 0});
        text->SetText(StatChangeAmountShower::SignedText(MyConstants::BOOSTERSKILLADDSKILL));
        text->Owner().SetActive(true);
        engine::Ref<engine::SceneObject> target(&bar.Owner());
        // The label grows for 0.25 s, then flies to the bar for 1 s, and only on landing does the
        // bar show the new value. These 1.25 s fit in the 2 s during which ApplyBooster keeps the
        // button untappable.
        engine::Tweens::Scale(flying, engine::Vec3{1.2f, 1.2f, 0}, 0.25)
            .SetEase(engine::Ease::InElastic)
            .OnComplete([self, &flying, target, marker, attribute] {
              if (!self || !target) return;
              engine::Tweens::MoveTo(flying, target->GetTransform(), 1)
                  .OnComplete([self, &flying, marker, attribute] {
                    if (!self) return;
                    flying.SetLocalScale({0, 0, 0});
                    flying.Owner().SetActive(false);
                    if (marker) marker->SetActive(false);
                    self->boosterSkill->ReplaceSkillStatText();
                    self->UpdateAttributeVisual(attribute);
                  });
            });
      });
}

void GamePlayManager::BoosterAddTurnButton_Clicked() { BoosterAddTurnButton_Clicked(nullptr); }

void GamePlayManager::BoosterAddTurnButton_Clicked(std::function<void()> onApplying) {
  if (currentHouse) {
    // Sent on the tap, before any payment, so it counts attempts as well as applied boosters. The
    // house number is one-based: index 0 is reported as 1.
    FirebaseEventController::SendFirebaseEvent(
        FirebaseEventKeys::c_life_XPARAM0X_gameplay_extraTurn, {currentHouse->houseIndex + 1});
  }
  engine::Ref<GamePlayManager> self(this);
  PayBooster(*boosterAdTurn, [self, onApplying = std::move(onApplying)] {
    // Runs even if the screen is gone by then, and before the turns are added; the overload
    // without arguments passes an empty function, hence the test.
    if (onApplying) onApplying();
    if (self) self->ApplyTurnButton();
  });
}

void GamePlayManager::ApplyTurnButton() {
  ApplyBooster(
      *boosterAdTurn, addTurnButtonPopupCoroutine, FirebaseEventKeys::c_booster_ExtraTurn, [this] {
        if (!currentHouse) return;
        PulseBar(turnObject->GetTransform(), 0.15, 2);
        LocalStoryData& life = currentHouse->localStoryData;
        constexpr int kMore = MyConstants::BOOSTERADDEXTRATURNSADDTURN;
        // Total and remaining grow by the same amount, so their difference is kept: with 3 more
        // turns, 10 of 40 left becomes 13 of 43, 30 apart both times. The sum is made in 64 bits
        // so that it cannot overflow before Saturated brings it back to an int.
        life.totalTurn = ContentValue::Saturated(std::int64_t{life.totalTurn} + kMore);
        life.remainingTurn = ContentValue::Saturated(std::int64_t{life.remainingTurn} + kMore);
        DataManagerNEW::SaveHouseData();
        SetChoiceButtonsInteractable(true);
        SetStatPanelBGColor();
        CheckTurns(true);
      });
}

}  // namespace game

/*
 * Shows copies of the screen's choice buttons and lets the player pick two to discard. Init
 * mirrors the real buttons and Show opens the popup; the second pick locks the copies, and 0.3 s
 * later Discard charges, closes and hands the picks to GamePlayManager. One slot index is shared
 * by the real buttons, the copies and lastShownChoiceData, so their order must agree.
 */
#include "story/popups/PopupBoosterDiscardChoices.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/tween/Tweens.h"
#include "foundation/AudioManager.h"
#include "foundation/WaitAndDoUtil.h"
#include "story/content/MyConstants.h"
#include "story/data/DataManagerNEW.h"
#include "story/gameplay/GamePlayManager.h"

namespace game {
namespace {

using Tarvo::TarvoLibs::Utils::AudioManager;
using Tarvo::TarvoLibs::Utils::WaitAndDoUtil;

constexpr size_t kPicks = 2;

}  // namespace

void PopupBoosterDiscardChoices::Awake() {
  // Each copy's button picks its own slot.
  for (size_t i = 0; i < fakeChoices.size(); ++i) {
    if (!fakeChoices[i]) continue;
    engine::Ref<PopupBoosterDiscardChoices> self(this);
    fakeChoices[i]->Button().AddListener([self, i] {
      if (self) self->Choice_Clicked(static_cast<int>(i));
    });
  }
}

IGameplayPopup& PopupBoosterDiscardChoices::Init(
    const std::vector<engine::Ref<ChoiceButton>>& realChoiceButtons) {
  // Stays hidden until Show, as the popup may wait in a queue.
  Owner().SetActive(false);
  for (size_t i = 0; i < realChoiceButtons.size() && i < fakeChoices.size(); ++i) {
    const ChoiceButton& real = *realChoiceButtons[i];
    ChoiceButton& fake = *fakeChoices[i];
    fake.Owner().SetActive(real.Owner().ActiveSelf());
    fake.Text().SetText(real.Text().Text());
    fake.GemIcon().SetActive(real.GemIcon().ActiveSelf());
    fake.RewardedIcon().SetActive(real.RewardedIcon().ActiveSelf());
  }
  return *this;
}

IGameplayPopup& PopupBoosterDiscardChoices::Show(OnClosed onClosed) {
  onClosed_ = std::move(onClosed);
  OpenAndScaleIn(*panel);
  // Starts with no picks, since the count decides when the discard begins.
  dictSelectedChoice.clear();
  PlayShowSound(0.1f);
  return *this;
}

void PopupBoosterDiscardChoices::Close() { DestroyAndNotify(onClosed_); }

// Closing before the discard costs nothing, because the charge is made in Discard alone.
void PopupBoosterDiscardChoices::ButtonClose_Clicked() { Close(); }

void PopupBoosterDiscardChoices::Choice_Clicked(int index) {
  const bool picked = std::any_of(dictSelectedChoice.begin(), dictSelectedChoice.end(),
                                  [index](const auto& entry) { return entry.first == index; });
  // Ignores clicks after the popup has ended, after the second pick, or on a slot picked before.
  if (HasEnded() || dictSelectedChoice.size() >= kPicks || picked) {
    engine::Log::Info("2 den fazla secilmez...");
    return;
  }
  GamePlayManager* gameplay = GamePlayManager::instance();
  const auto& slots = gameplay->currentHouse->lastShownChoiceData;
  // An empty slot has nothing to discard, so the click is dropped without using up a pick.
  if (!slots || static_cast<size_t>(index) >= slots->size() || !(*slots)[index]) return;
  fakeChoices[index]->Button().SetInteractable(false);
  const LastChoiceData& shown = *(*slots)[index];
  dictSelectedChoice.emplace_back(index,
                                  SelectedChoicesForDelete(index, shown.choiceNo, !shown.isChoice));
  if (dictSelectedChoice.size() < kPicks) return;
  // Nothing else can be picked; the charge and the redraw follow together.
  for (auto& fake : fakeChoices) {
    if (fake) fake->Button().SetInteractable(false);
  }
  WaitAndDoUtil::WaitAndDoRealtime(*this, 0.3f, [this] { Discard(); });
}

void PopupBoosterDiscardChoices::Discard() {
  // The popup can still be closed during the 0.3 s delay; then neither the charge nor the discard
  // happens.
  if (HasEnded()) return;
  // A free discard is used up before any gems are spent.
  if (DataManagerNEW::FreeBoosterDiscard() >= 1) {
    DataManagerNEW::SetFreeBoosterDiscard(DataManagerNEW::FreeBoosterDiscard() - 1);
  } else if (DataManagerNEW::Diamonds() >= MyConstants::BOOSTERDISCARDCHOICES) {
    DataManagerNEW::SetDiamonds(DataManagerNEW::Diamonds() - MyConstants::BOOSTERDISCARDCHOICES);
  }
  // Copied first because Close destroys the popup, and its members may be gone when the picks are
  // passed on.
  ChoiceManager::DiscardedSlots discarded = dictSelectedChoice;
  Close();
  if (GamePlayManager* gameplay = GamePlayManager::instance()) {
    gameplay->GetNewChoicesForDeleted2Choice(discarded);
  }
}

}  // namespace game

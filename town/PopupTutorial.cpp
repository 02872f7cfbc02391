/*
 * Runs the bubble from Init, which adds the helper's items to its lists, through Show, which lifts
 * them, hooks up the close buttons and starts the typing, to CloseTutorial, which undoes the
 * lifting. isTypeWriterCompleted decides what a close request does: while it is false the text is
 * finished, and once it is true the bubble closes. Typing ends through the typewriter's own
 * callback or through SkipText, and both enable the close buttons.
 */
#include "town/PopupTutorial.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"
#include "foundation/AudioManager.h"
#include "foundation/ExtensionMethods.h"
#include "foundation/WaitAndDoUtil.h"
#include "story/data/DataManagerNEW.h"

namespace game {
namespace {

using Tarvo::TarvoLibs::Utils::AudioManager;

constexpr double kCharactersPerSecond = 70;

}  // namespace

IGameplayPopup& PopupTutorial::Init(const TutorialHelper& tutorialHelper) {
  Owner().SetActive(false);
  if (tutorialHelper.panelNewPosition && panel) {
    panel->GetTransform().SetPosition(tutorialHelper.panelNewPosition->GetTransform().Position());
  }
  // Adds to the lists instead of replacing them, so entries already there stay and a second Init
  // would double the helper's.
  auto append = [](auto& to, const auto& from) { to.insert(to.end(), from.begin(), from.end()); };
  append(listItemsPositionsForHand, tutorialHelper.listItemsPositionsForHand);
  append(listItemsToFront, tutorialHelper.listItemsToFront);
  append(listCloseButtons, tutorialHelper.listCloseButtons);
  return *this;
}

IGameplayPopup& PopupTutorial::Show(OnClosed onClosed) {
  Open();
  onClosed_ = std::move(onClosed);
  Owner().SetActive(true);
  // The handlers hold a Ref, so one that fires after the bubble is gone does nothing.
  engine::Ref<PopupTutorial> self(this);
  auto close = [self] {
    if (self) self->CloseTutorial();
  };
  if (defaultCloseButton) {
    closeListeners_.emplace_back(defaultCloseButton, defaultCloseButton->AddListener(close));
  }
  for (auto& button : listCloseButtons) {
    if (!button) continue;
    closeListeners_.emplace_back(button, button->AddListener(close));
    // Disabled until EnableCloseButtons runs, when the text ends or is skipped.
    button->SetEnabled(false);
  }
  for (auto& item : listItemsToFront) {
    if (!item) continue;
    // The four lists share one index, so a missing item is skipped in each of them.
    movedItems_.push_back(item);
    statuActivate.push_back(item->ActiveSelf());
    // Read after earlier items have left: with A at 0 and B at 1 under one parent, A records 0 and
    // moves away, then B records 0 too. Putting B back at 0 and then A at 0 restores the order.
    siblingIndexes.push_back(item->SiblingIndex());
    parentsFront.emplace_back(item->Parent());
    item->SetParent(&Owner(), true);
    item->SetActive(true);
    item->SetAsLastSibling();
  }
  // MoveHand waits only after starting a move, so with no living place it would never yield.
  const bool handHasPlace =
      std::any_of(listItemsPositionsForHand.begin(), listItemsPositionsForHand.end(),
                  [](const auto& place) { return place.IsAlive(); });
  if (hand && handHasPlace) {
    hand->SetAsLastSibling();
    StartRoutine(MoveHand());
  }
  if (tmpText) {
    // Kept aside and cleared so that the bounce shows an empty bubble; StartTyping types the kept
    // text.
    tmpTextFirstValue = tmpText->Text();
    tmpText->SetText("");
  } else {
    // With no label there is no typewriter to report completion, so the text counts as done at
    // once.
    SkipText();
  }
  if (isPopupWillBounce && panel) {
    PlayShowSound(0.1f);
    Tarvo::TarvoLibs::Utils::ExtensionMethods::BounceAndDoHb(panel->GetTransform(), [self] {
      if (self) self->StartTyping();
    });
  } else {
    StartTyping();
  }
  return *this;
}

void PopupTutorial::StartTyping() {
  if (buttonSkipText) {
    engine::Ref<PopupTutorial> self(this);
    buttonSkipText->AddListener([self] {
      if (self) self->SkipText();
    });
  }
  if (tmpText) {
    tmpText->PlayTypewriter(tmpTextFirstValue, kCharactersPerSecond, [this] {
      isTypeWriterCompleted = true;
      EnableCloseButtons();
    });
  }
  if (defaultCloseButton && isButtonLastSbling) defaultCloseButton->Owner().SetAsLastSibling();
}

engine::Routine PopupTutorial::MoveHand() {
  while (true) {
    for (size_t i = 0; i < listItemsPositionsForHand.size(); ++i) {
      engine::Ref<engine::SceneObject> place = listItemsPositionsForHand[i];
      if (!place || !hand) continue;
      engine::Transform& t = hand->GetTransform();
      engine::Tweens::Move(t, place->GetTransform().Position(), 1).OnComplete([this] {
        if (!hand) return;
        engine::Tweens::Scale(hand->GetTransform(), engine::Vec3{0.6f, 0.6f, 1}, 0.75)
            .SetLoops(2, engine::LoopType::Yoyo);
      });
      // Matches the motion: 1 second of travel plus two pulse halves of 0.75 seconds.
      co_await engine::WaitSeconds(2.5);
    }
  }
}

void PopupTutorial::SkipText() {
  EnableCloseButtons();
  if (tmpText && !tmpText->Text().empty()) tmpText->SkipTypewriter(true);
  isTypeWriterCompleted = true;
}

void PopupTutorial::EnableCloseButtons() {
  if (defaultCloseButton) defaultCloseButton->SetEnabled(true);
  for (auto& button : listCloseButtons) {
    if (button) button->SetEnabled(true);
  }
}

void PopupTutorial::Close() { CloseTutorial(); }

void PopupTutorial::CloseTutorial() {
  if (defaultCloseButton) AudioManager::PlayButtonClick();
  if (!isTypeWriterCompleted) {
    SkipText();
    // The back key took the bubble off the stack before closing it: it stays open, so back on.
    auto& stack = DataManagerNEW::CurrentBackButtonTarget();
    // A button press leaves the bubble on the stack, and this search prevents a second entry.
    if (std::none_of(stack.begin(), stack.end(), [this](const auto& o) { return o == &Owner(); })) {
      Open();
    }
    return;
  }
  // Back in reverse order, so items that shared a parent take their old places again.
  for (size_t i = movedItems_.size(); i-- > 0;) {
    engine::SceneObject* item = movedItems_[i].Get();
    if (!item) continue;
    item->SetParent(parentsFront[i].Get(), true);
    item->SetSiblingIndex(siblingIndexes[i]);
    item->SetActive(statuActivate[i]);
  }
  Owner().SetActive(false);
  // Buttons of highlighted items can outlive the bubble, so its own listeners are taken off by id.
  for (auto& [button, id] : closeListeners_) {
    if (button) button->RemoveListener(id);
  }
  closeListeners_.clear();
  CloseDefaultActions();
}

void PopupTutorial::CloseDefaultActions() { DestroyAndNotify(onClosed_); }

}  // namespace game

/*
 * Queues popups by type and shows them one after another. Adding an entry starts the chain only
 * when nothing is queued or counted as shown; otherwise the entry waits for a closing popup to
 * call ShowNextPopup. Most entries pass through the Show routine, which counts the popup, waits
 * out its delay and lets Present show it, while choice results are shown directly. Closing
 * uncounts the popup by id, and Update does the same for popups that vanished. Update also builds
 * the spare result popups in idle frames.
 */
#include "story/popups/PopupManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "foundation/AudioManager.h"
#include "story/gameplay/GamePlayManager.h"
#include "story/gameplay/StatChangeAmountShower.h"
#include "story/popups/PopupResult.h"
#include "story/popups/PopupResultWithIcons.h"
#include "town/MenuManagerNEW.h"

namespace game {
namespace {

using Tarvo::TarvoLibs::Utils::AudioManager;
using PopupType = PopupManager::PopupType;

// ResetPopupQuee creates a queue for each type listed here, so a new PopupType belongs here as
// well as in kServingOrder; a type missing there would never be served.
constexpr PopupType kAllTypes[] = {PopupType::Important,     PopupType::StartGame,
                                   PopupType::ChoiceResult,  PopupType::OtherFirst,
                                   PopupType::Other,         PopupType::FinishGame,
                                   PopupType::Tutorial,      PopupType::OfferSaleGoodMayor,
                                   PopupType::OfferRemoveAds};

// A spare is built this many frames after the popups went idle: not in the frame where the last
// closed and the next turn began, nor in the next. So it is built shortly before the next pick,
// and its memory is still warm when the pick takes it.
constexpr std::int64_t kIdleFramesBeforeSpare = 2;

// The serving order, and whether the chain goes on once the type's popup has closed.
struct Serving {
  PopupType type;
  bool goesOn;
};
// The flags of Tutorial and ChoiceResult are not consulted: ShowNextPopup decides the first by
// subPopupType and returns early for the second.
constexpr Serving kServingOrder[] = {
    {PopupType::Important, true},          {PopupType::StartGame, false},
    {PopupType::Tutorial, true},           {PopupType::OtherFirst, true},
    {PopupType::ChoiceResult, false},      {PopupType::Other, true},
    {PopupType::FinishGame, false},        {PopupType::OfferRemoveAds, false},
    {PopupType::OfferSaleGoodMayor, false}};

}  // namespace

void PopupManager::Awake() {
  SingletonBehaviour::Awake();
  // When another manager already holds the instance, this one sets up no queues and is not kept
  // across scenes.
  if (instance() != this) return;
  ResetPopupQuee();
  Owner().MarkSurvivesSceneChange();
}

void PopupManager::ResetPopupQuee() {
  for (auto& [type, queue] : popupQueue) {
    for (const PopupQueueObject& entry : queue) {
      // Null for an entry with no live engine object, which then needs no destroying. OnDropped
      // comes first, while the popup still exists.
      if (engine::Behaviour* popup = entry.popup.Behaviour()) {
        entry.popup.Get()->OnDropped();
        engine::Destroy(popup->Owner());
      }
    }
  }
  popupQueue.clear();
  for (PopupType type : kAllTypes) popupQueue[type];
}

void PopupManager::ReadResultPopupsAhead() {
  sparesWanted_ = true;
  popupResult.ReadAhead();
  popupResultWithIcons.ReadAhead();
  statChangeAmountShowerPrefab.ReadAhead();
}

bool PopupManager::QueuesEmpty() const {
  return std::all_of(popupQueue.begin(), popupQueue.end(),
                     [](const auto& entry) { return entry.second.empty(); });
}

void PopupManager::AddPopupQueue(IGameplayPopup& popup, PopupType popupType) {
  AddPopupQueue(popup, popupType, PopupQueueObject());
}

void PopupManager::AddPopupQueue(IGameplayPopup& popup, PopupType popupType, PopupQueueObject pqo) {
  // Overwrites whatever popup the caller left in pqo; the other fields are kept.
  pqo.popup = GameplayPopupRef(popup);
  AddPopupQueueLocal(popupType, std::move(pqo));
}

void PopupManager::ShowTutorialPopup(IGameplayPopup& popup, PopupQueueObject pqo) {
  AddPopupQueue(popup, PopupType::Tutorial, std::move(pqo));
}

void PopupManager::ShowResultPopup(const ChoiceManager::SelectionResultData& data,
                                   PopupType popupType,
                                   const StatItemsToFront& dictStatItemsToFront) {
  ShowResultPopup(data, popupType, dictStatItemsToFront, PopupQueueObject());
}

void PopupManager::ShowResultPopup(const ChoiceManager::SelectionResultData& data,
                                   PopupType popupType,
                                   const StatItemsToFront& dictStatItemsToFront,
                                   PopupQueueObject pqo) {
  engine::SceneObject* parent = resultPopupParent.Get();
  IGameplayPopup* popup = nullptr;
  if (!data.popupIcons.empty()) {
    popup =
        &spareResultWithIcons_.Take(popupResultWithIcons, parent).Init(data, dictStatItemsToFront);
  } else {
    popup = &spareResult_.Take(popupResult, parent).Init(data, dictStatItemsToFront);
  }
  AddPopupQueue(*popup, popupType, std::move(pqo));
}

void PopupManager::AddPopupQueueLocal(PopupType popupType, PopupQueueObject entry) {
  auto& queue = popupQueue[popupType];
  if (entry.onlyOnceAdd &&
      std::any_of(queue.begin(), queue.end(), [&](const PopupQueueObject& queued) {
        return queued.subPopupType == entry.subPopupType;
      })) {
    return;
  }
  // Taken before the push, because afterwards the queues are never empty. A popup added while
  // another is on screen or waiting out its delay is therefore only queued.
  const bool idle = QueuesEmpty() && popupShowedCounter == 0;
  queue.push_back(std::move(entry));
  if (idle) ShowNextPopup();
}

void PopupManager::ShowNextPopup() {
  for (const Serving& serving : kServingOrder) {
    auto& queue = popupQueue[serving.type];
    if (queue.empty()) continue;
    // Moved out and removed before anything is shown, so callbacks that add to or reset the queues
    // cannot disturb the entry being served.
    PopupQueueObject entry = std::move(queue.front());
    queue.pop_front();
    // Shown within this call and not through the routine, so the entry's delay and hooks play no
    // part for this type.
    if (serving.type == PopupType::ChoiceResult) {
      IGameplayPopup* popup = entry.popup.Get();
      if (!popup) return;
      const std::uint64_t id = Count(entry.popup);
      engine::Ref<PopupManager> self(this);
      popup->Show([self, id] {
        GamePlayManager* gameplay = GamePlayManager::instance();
        // While the popup still counts, so that an end-of-life popup only joins its queue.
        if (gameplay) gameplay->OnChoiceResultClosing();
        // Uncounted before the two checks, so that with empty queues a popup added from here on is
        // served at once.
        if (self) self->Uncount(id);
        if (gameplay) {
          gameplay->CheckAndShowTasks();
          gameplay->CheckAndShowCustomEvents();
        }
      });
      return;
    }
    // A tutorial entry chooses for itself whether the chain goes on; other types follow the table.
    const bool goesOn = serving.type == PopupType::Tutorial
                            ? entry.subPopupType != PopupTypeSub::DontCallShowNextPopup
                            : serving.goesOn;
    StartRoutine(Show(std::make_shared<PopupQueueObject>(std::move(entry)), goesOn, true));
    return;
  }
  // Reached only when the loop found no entry. On any other panel the turn is left alone.
  MenuManagerNEW* menu = MenuManagerNEW::instance();
  if (menu && menu->activePanel == MenuManagerNEW::PanelType::GamePlay) {
    if (GamePlayManager* gameplay = GamePlayManager::instance()) gameplay->OnTurnChanged();
  }
}

// The routine shares ownership of the entry, because the caller's local is gone by the time the
// wait ends.
engine::Routine PopupManager::Show(std::shared_ptr<PopupQueueObject> pqo,
                                   bool isContinueWithNextPopup, bool isItPopup) {
  // Counted before the wait, so that a popup added during the delay does not start a second chain.
  const std::uint64_t id = isItPopup ? Count(pqo->popup) : 0;
  if (pqo->beforeMethodDelegate) pqo->beforeMethodDelegate();
  co_await engine::WaitSeconds(pqo->delayAmount);
  Present(*pqo, id, isContinueWithNextPopup);
}

void PopupManager::Present(PopupQueueObject& pqo, std::uint64_t countId,
                           bool isContinueWithNextPopup) {
  IGameplayPopup* popup = pqo.popup.Get();
  if (!popup) return;
  engine::Ref<PopupManager> self(this);
  // The after hook is moved into the callback because the entry does not live until the popup
  // closes. It runs after uncounting and before the next popup, even if the manager is gone.
  popup->Show(
      [self, countId, afterMethod = std::move(pqo.afterMethodDelegate), isContinueWithNextPopup] {
        if (countId != 0 && self) self->Uncount(countId);
        if (afterMethod) afterMethod();
        if (isContinueWithNextPopup && self) self->ShowNextPopup();
      });
}

std::uint64_t PopupManager::Count(const GameplayPopupRef& popup) {
  ++popupShowedCounter;
  // Incremented before use, so the first id is 1 and 0 stays free to mean not counted.
  counted_.push_back(Counted{++lastCountId_, popup});
  return lastCountId_;
}

bool PopupManager::Uncount(std::uint64_t id) {
  auto it =
      std::find_if(counted_.begin(), counted_.end(), [id](const Counted& c) { return c.id == id; });
  // An id is removed once, so a close that arrives after Update has already dropped the popup does
  // not lower the counter twice.
  if (it == counted_.end()) return false;
  counted_.erase(it);
  --popupShowedCounter;
  return true;
}

void PopupManager::Update() {
  // Runs backwards because Uncount erases from the list; the indexes still to be visited do not
  // shift.
  for (size_t i = counted_.size(); i-- > 0;) {
    if (!counted_[i].popup.Get()) Uncount(counted_[i].id);
  }
  MakeSpareResultPopup();
}

void PopupManager::MakeSpareResultPopup() {
  if (!sparesWanted_) return;
  const std::int64_t frame = engine::Time::FrameCount();
  // Any counted or queued popup restarts the idle period. If frame 100 was the last busy one, 101
  // is refused and 102 may build.
  if (!counted_.empty() || !QueuesEmpty()) lastBusyFrame_ = frame;
  if (frame < lastBusyFrame_ + kIdleFramesBeforeSpare) return;
  engine::SceneObject* parent = resultPopupParent.Get();
  // The second kind is tried only when the first call returns false, so the two are not both built
  // in one frame.
  if (!spareResult_.Make(popupResult, parent)) {
    spareResultWithIcons_.Make(popupResultWithIcons, parent);
  }
}

void PopupManager::ShowStatsChangedPopup(GamePlayManager& gm, DelegatePopupCallBack afterMethod) {
  auto shower = std::make_shared<StatChangeShower>();
  shower->Init(gm, *this);
  PopupQueueObject entry;
  entry.popup = GameplayPopupRef(std::shared_ptr<IGameplayPopup>(shower));
  entry.afterMethodDelegate = std::move(afterMethod);
  // Passing false for isItPopup gives the count id 0: the floating amounts neither hold back
  // queued popups nor continue the chain on closing.
  StartRoutine(Show(std::make_shared<PopupQueueObject>(std::move(entry)), false, false));
  if (AudioManager* audio = AudioManager::instance()) {
    audio->PlaySound(AudioManager::SoundType::statChangeAudio);
  }
}

PopupManager::StatChangeShower& PopupManager::StatChangeShower::Init(GamePlayManager& gameplay,
                                                                     PopupManager& popups) {
  gm = engine::Ref<GamePlayManager>(&gameplay);
  pm = engine::Ref<PopupManager>(&popups);
  return *this;
}

// Closes within the same call, so the after hook does not wait for the floating amounts to finish.
// It is called even when the gameplay screen or the manager is gone.
IGameplayPopup& PopupManager::StatChangeShower::Show(OnClosed onClosed) {
  if (gm && pm) {
    for (const auto& [attribute, amount] : gm->statChanges) {
      auto anchor = gm->dictStatChangeAmountTexts.find(attribute);
      // An attribute without a live anchor text is skipped, and its amount is still discarded by
      // the clear below.
      if (anchor == gm->dictStatChangeAmountTexts.end() || !anchor->second) continue;
      pm->statChangeAmountShowerPrefab.Instantiate(anchor->second.Get()).Init(amount, true);
    }
    // Emptied so that the next call does not float the same amounts again.
    gm->statChanges.clear();
  }
  if (onClosed) onClosed();
  return *this;
}

}  // namespace game

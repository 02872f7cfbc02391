// PopupManager sequences every popup shown over the gameplay screen and drives the turn: one
// first-in-first-out queue per PopupType, served one popup at a time in a fixed order (Important,
// StartGame, Tutorial, OtherFirst, ChoiceResult, Other, FinishGame, OfferRemoveAds,
// OfferSaleGoodMayor), going on or stopping after each by type; a choice's result hands over to
// the gameplay screen's task check, and empty queues on the gameplay panel end the turn. It also
// floats the attribute-change amounts; a popup destroyed without closing stops counting as shown.
// A single-instance behaviour whose object survives scene changes; main thread only; the engine
// owns the popups.
#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/document/EditorDictionary.h"
#include "engine/document/SpareCopy.h"
#include "engine/document/Template.h"
#include "foundation/SingletonBehaviour.h"
#include "story/choices/ChoiceManager.h"
#include "story/popups/IGameplayPopup.h"

namespace game {

class GamePlayManager;
class PopupResult;
class PopupResultWithIcons;
class StatChangeAmountShower;

class PopupManager : public Tarvo::TarvoLibs::Utils::SingletonBehaviour<PopupManager> {
 public:
  enum class PopupType {
    Important = 0,
    StartGame = 1,
    ChoiceResult = 2,
    OtherFirst = 3,
    Other = 4,
    FinishGame = 5,
    Tutorial = 6,
    OfferSaleGoodMayor = 7,
    OfferRemoveAds = 8,
  };
  enum class PopupTypeSub { Default = 0, DontCallShowNextPopup = 1 };
  using DelegatePopupCallBack = std::function<void()>;
  // Per attribute, the stat bar items a result popup brings in front, in the screen's order.
  using StatItemsToFront = engine::EditorDictionary<EditorUtil::Attribute,
                                                    std::vector<engine::Ref<engine::SceneObject>>>;

  class PopupQueueObject {
   public:
    GameplayPopupRef popup;
    // Adding is skipped when the queue of the type holds an entry of the same subPopupType.
    bool onlyOnceAdd = false;
    // DontCallShowNextPopup makes a Tutorial entry end the chain.
    PopupTypeSub subPopupType = PopupTypeSub::Default;
    // When the entry is served, before its delay.
    DelegatePopupCallBack beforeMethodDelegate;
    // When the popup has closed, before the chain goes on.
    DelegatePopupCallBack afterMethodDelegate;
    // Scaled seconds between serving and showing.
    float delayAmount = 0;
  };

  // The pseudo-popup that floats the gameplay screen's pending attribute changes.
  class StatChangeShower final : public IGameplayPopup {
   public:
    StatChangeShower& Init(GamePlayManager& gm, PopupManager& pm);
    IGameplayPopup& Show(OnClosed onClosed) override;

    engine::Ref<GamePlayManager> gm;
    engine::Ref<PopupManager> pm;
  };

  // Set in the scene.
  engine::Ref<engine::SceneObject> resultPopupParent;
  engine::Template<PopupResult> popupResult;
  engine::Template<PopupResultWithIcons> popupResultWithIcons;
  engine::Template<StatChangeAmountShower> statChangeAmountShowerPrefab;

  std::map<PopupType, std::deque<PopupQueueObject>> popupQueue;
  // Popups served by the chain and not yet closed.
  int popupShowedCounter = 0;

  // Empties every queue; the popups of the dropped entries are destroyed unshown. A popup on
  // screen still counts until it closes.
  void ResetPopupQuee();
  void AddPopupQueue(IGameplayPopup& popup, PopupType popupType);
  void AddPopupQueue(IGameplayPopup& popup, PopupType popupType, PopupQueueObject pqo);
  void ShowTutorialPopup(IGameplayPopup& popup, PopupQueueObject pqo);
  // A result popup for `data` (with icon rows when it has icons), queued under `popupType`.
  void ShowResultPopup(const ChoiceManager::SelectionResultData& data, PopupType popupType,
                       const StatItemsToFront& dictStatItemsToFront, PopupQueueObject pqo);
  void ShowResultPopup(const ChoiceManager::SelectionResultData& data, PopupType popupType,
                       const StatItemsToFront& dictStatItemsToFront);
  // Serves the next entry in the type order; with every queue empty, ends the turn on the
  // gameplay panel.
  void ShowNextPopup();
  // Floats `gm`'s pending attribute changes next frame, outside the chain; then `afterMethod`.
  void ShowStatsChangedPopup(GamePlayManager& gm, DelegatePopupCallBack afterMethod);
  // Every queue is empty.
  bool QueuesEmpty() const;
  // Has the templates a pick builds read and prepared on the workers, so that the first pick of
  // a life builds its popup at once; from then on a spare result popup of each kind is built in
  // a quiet frame, so that a pick only moves one into place.
  void ReadResultPopupsAhead();

 protected:
  void Awake() override;
  // A counted popup that was destroyed without closing stops counting; a spare result popup
  // taken is built again.
  void Update() override;

 private:
  void AddPopupQueueLocal(PopupType popupType, PopupQueueObject entry);
  // The serving routine: counted popups raise popupShowedCounter until they close.
  engine::Routine Show(std::shared_ptr<PopupQueueObject> pqo, bool isContinueWithNextPopup,
                       bool isItPopup);
  // Shows the entry's popup, whose close uncounts it (an id of 0 counted nothing), runs the
  // after hook and goes on with the chain when asked.
  void Present(PopupQueueObject& pqo, std::uint64_t countId, bool isContinueWithNextPopup);
  // Counts a popup as shown; gives the id that Uncount takes (never 0).
  std::uint64_t Count(const GameplayPopupRef& popup);
  // Lowers the counter once per counted popup; false when it no longer counted.
  bool Uncount(std::uint64_t id);

  struct Counted {
    std::uint64_t id;
    GameplayPopupRef popup;
  };
  std::vector<Counted> counted_;
  std::uint64_t lastCountId_ = 0;

  // Builds at most one missing spare result popup, once the popups have been idle a while.
  void MakeSpareResultPopup();
  engine::SpareCopy<PopupResult> spareResult_;
  engine::SpareCopy<PopupResultWithIcons> spareResultWithIcons_;
  bool sparesWanted_ = false;
  // The last frame in which a popup was queued or on screen.
  std::int64_t lastBusyFrame_ = 0;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(PopupManager, (Tarvo::TarvoLibs::Utils::SingletonBehaviour<PopupManager>),
                       (resultPopupParent, popupResult, popupResultWithIcons,
                        statChangeAmountShowerPrefab),
                       (), ())
};

}  // namespace game

// ChoiceManager is the choice engine bound to the house being played: it decides whether a choice
// may be offered and whether a condition holds in the running life, draws the four choices of a
// turn (and redraws discarded ones), records them in the house's last-shown slots, and applies a
// picked choice's outcome or a story's custom events to the house, saving the houses file after
// each change. A single-instance behaviour of the town scene; main thread only. It reads the
// content through the data manager and keeps the content's own records; the bound house belongs
// to the houses container, which keeps its records for the whole run. Asked before a house is
// bound, the operations throw std::logic_error.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/SingletonBehaviour.h"
#include "story/choices/SelectedChoicesForDelete.h"
#include "story/content/ChoiceData.h"
#include "story/data/HouseData.h"

namespace game {

class ChoiceManager : public Tarvo::TarvoLibs::Utils::SingletonBehaviour<ChoiceManager> {
 public:
  using ChoicePtr = std::shared_ptr<ChoiceData>;
  using ChoiceList = std::vector<ChoicePtr>;
  using AttributeChanges = std::map<EditorUtil::Attribute, int>;

  static constexpr std::size_t kSlots = 4;
  // The four choices of a turn in button order. A slot that no draw could fill is none.
  using ChoiceSlots = std::array<ChoicePtr, kSlots>;
  // The discarded slots by button position, in the order the discard popup added them (each
  // position once).
  using DiscardedSlots = std::vector<std::pair<int, SelectedChoicesForDelete>>;

  // The outcome of a pick or of a custom event, for the result popups.
  class SelectionResultData {
   public:
    // Per attribute, the sum of the amounts of the outcome's changes (items and job add none); a
    // copy of the engine's totals, so it outlives the next pick.
    AttributeChanges changes;
    std::string popUpText;
    std::string popUpAudio;
    std::vector<ChoiceResultsPopupIconData> popupIcons;
    int showCharacterID0 = 0;
    int albumPhotoId0 = 0;
  };

  // Binds the engine to `houseData` and gives the house its story's own choices; opening the
  // bound house again changes nothing.
  void Init(HouseData& houseData);

  // Whether the choice may be offered now in the bound house.
  bool CanChoiceOccur(const ChoiceData& choiceData);
  // Whether one condition holds in the bound house. A condition that cannot be tested does not.
  bool IsConditionMet(const ChoiceCondition& condition);
  // The same as IsConditionMet; `choiceData` is not used.
  bool IsConditionMet2(const ChoiceCondition& condition, const ChoiceData& choiceData);

  // Draws four new choices (`isRefreshButton`: for the refresh booster, avoiding what was shown
  // since the last pick) and records them in the house. Returns selectedChoicesShared, or none
  // when there is no general pool. Does not save.
  ChoiceSlots* GetChoices(bool isRefreshButton);
  // Replaces the choices of the discarded slots, keeps the others and records the new ones.
  // Returns selectedChoicesShared, or none when there is no general pool. Does not save.
  ChoiceSlots* GetNew2Choices(const DiscardedSlots& dictSelectedChoice);
  // Removes from `choicePool`, latest entry of `choicesForRemoveChoicePool` first, each entry it
  // holds (the same record), as long as the pool keeps more than four.
  static void RemoveLastShownChoices(ChoiceList& choicePool,
                                     const ChoiceList& choicesForRemoveChoicePool);

  // Records the pick in the house and applies the first result whose conditions all hold; none
  // when no result holds (the pick stays recorded).
  std::optional<SelectionResultData> ChooseChoice(const ChoiceData& choice);
  // Applies one change to the bound house and saves the houses file; the amount it counts for in
  // a result, or none (items, job, a change that could not be applied).
  std::optional<int> ApplyChoiceResultChange(const ChoiceResultChange& change);
  // Applies the bound house's custom events whose conditions now hold, each once per run.
  std::vector<SelectionResultData> ApplyCustomEvents();

  // General-pool choices placed since the house was bound or the last pick that applied a result.
  ChoiceList choicesShownInLastAge;
  // Story choices placed by any draw since the engine was created.
  ChoiceList choicesShownInLastAge2;
  // The bound house, or none before the first Init.
  HouseData* houseData = nullptr;
  // Working pools of a draw, empty between draws, in the pool's order (the draw reads them in
  // their shuffled order); the second is the first.
  ChoiceList poolClassicChoice;
  ChoiceList& poolClassicChoiceSmallThanScore = poolClassicChoice;
  ChoiceList poolStoryChoice;
  // The turn's four choices; every draw fills and returns this array. The gameplay screen may put
  // copies of the choices in it.
  ChoiceSlots selectedChoicesShared;
  // Numbers of the general-pool choices placed by the current draw.
  std::vector<int> selectedChoicesNumber;
  // The attribute totals of the last pick.
  AttributeChanges changesChooice;
  // Positions of the custom events applied so far, in any house.
  std::vector<int> appliedCustomChanges;

 private:
  // The draw's bookkeeping: which slots hold a choice of this draw or a kept one, how many
  // rewarded choices they hold, and how far the walk through the shuffled pool has come.
  struct Draw {
    std::array<bool, kSlots> filled{};
    int filledCount = 0;
    int rewardedCount = 0;
    std::size_t cursor = 0;
  };

  // Follows a house's history list from one look to the next: which entries were added since,
  // or that it must be read again from the start (another list, or one cleared or rewritten).
  class HistoryCursor {
   public:
    struct Step {
      bool restart = false;
      std::size_t from = 0;  // the first entry not seen yet
    };
    Step Advance(const std::vector<int>& history);

   private:
    const std::vector<int>* source_ = nullptr;
    std::size_t indexed_ = 0;
    int first_ = 0;
    int last_ = 0;
  };

  using Conditions = std::span<const ChoiceCondition>;

  // A house's history of picked numbers as a set, brought up to date from the entries added
  // since the last look, so that a check costs the same with a long history as with a short one.
  class PickedNumbers {
   public:
    bool Contains(const std::vector<int>& history, int number);

   private:
    HistoryCursor cursor_;
    std::unordered_set<int> numbers_;
  };

  // The general pool's entries as a draw first tests them, side by side, so that a turn reads
  // the records of the entries that pass only: the age range, whether the entry may come again
  // and whether the bound house picked it, whether it has conditions to test. Built again for
  // another pool or when an entry is replaced; the records are taken as fixed once loaded
  // (only a copy is changed).
  class PoolIndex {
   public:
    struct Entry {
      int ageLow = 0;
      int ageHigh = 0;
      bool checked = false;      // tested in full: no record, a short age range, a story choice
      bool once = false;         // may not come again
      bool conditional = false;  // has conditions, or a first result that has them
      // Of a conditional entry: the copies of its conditions, then of each result's.
      std::uint32_t firstSpan = 0;
      std::uint32_t resultCount = 0;
    };
    // Brings the index up to `pool` and the picked marks up to `history`.
    void Follow(const ChoiceList& pool, const std::vector<int>& history);
    const Entry& operator[](std::size_t i) const { return entries_[i]; }
    bool Picked(std::size_t i) const { return picked_[i] != 0; }
    Conditions ChoiceConditions(const Entry& entry) const { return spans_[entry.firstSpan]; }
    std::span<const Conditions> ResultConditions(const Entry& entry) const {
      return std::span(spans_).subspan(entry.firstSpan + 1, entry.resultCount);
    }

   private:
    void Build(const ChoiceList& pool);

    // Kept, so that a new pool cannot reuse the addresses of the records indexed.
    ChoiceList records_;
    std::vector<Entry> entries_;
    // Positions of the entries that may not come again, by number.
    std::unordered_map<int, std::vector<std::uint32_t>> onceByNumber_;
    std::vector<char> picked_;
    HistoryCursor cursor_;
    // The conditions of the conditional entries, side by side.
    std::vector<ChoiceCondition> conditions_;
    std::vector<Conditions> spans_;
  };

  // A working pool's shuffled order: one random key per entry, drawn in the pool's order; equal
  // keys keep their order. Sorted only as far as the draw reads it, which is the first few
  // entries in most turns.
  class ShuffledOrder {
   public:
    void Draw(std::size_t count);
    // The pool position of the entry at `rank` in the shuffled order.
    std::size_t At(std::size_t rank);
    std::size_t size() const { return keys_.size(); }
    void Clear();

   private:
    static std::uint32_t Ordered(float value);

    // The key's order-preserving bits above, the pool position below.
    std::vector<std::uint64_t> keys_;
    std::size_t sorted_ = 0;
    std::vector<float> values_;
  };

  HouseData& Bound();
  // The general pool, or none (logged) when it is missing or empty.
  const ChoiceList* GeneralPool();
  // The eligible choices of the general pool and of the story (each four times).
  void BuildPools(const ChoiceList& pool);
  // The tests of CanChoiceOccur after the age range and the history, over the choice's
  // conditions and those of each of its results (the record's own or the index's copies).
  bool ConditionsHold(const ChoiceData& choiceData, Conditions conditions,
                      std::span<const Conditions> resultConditions);
  bool Acceptable(const ChoiceData& choice, const Draw& draw) const;
  void PlaceGeneral(const ChoicePtr& choice, std::size_t slot, Draw& draw);
  void PlaceStory(const ChoicePtr& choice, std::size_t slot, Draw& draw);
  // Fills each open slot, in order, with the next acceptable choice of the shuffled pool, or the
  // story choice at `storySlot`; skips numbers in `avoid`.
  void FillOpenSlots(Draw& draw, int storySlot, const ChoicePtr& story,
                     const std::unordered_set<int>* avoid);
  // The two relaxed passes over the slots still open.
  void FillRelaxed(Draw& draw);
  // A story choice drawn for a slot: a rewarded one already picked with the mark loses it for
  // the run; otherwise it counts towards the rewarded limit.
  void TakeStoryChoice(ChoiceData& story, Draw& draw);
  void Record(std::size_t slot);
  void EndDraw();
  // Applies the changes of `result`, adding the amounts to `changes`.
  void ApplyChanges(const ChoiceResult& result, AttributeChanges& changes);
  static SelectionResultData MakeResult(const ChoiceResult& result, AttributeChanges changes);
  std::optional<int> ApplyAttributeChange(const ChoiceResultChange& change);

  PoolIndex generalIndex_;
  ShuffledOrder classicOrder_;
  ShuffledOrder storyOrder_;
  std::unordered_set<int> shownNumbers_;
  std::vector<Conditions> resultConditions_;
  PickedNumbers pickedChoices_;
  PickedNumbers pickedStoryChoices_;
};

}  // namespace game

/*
 * Deals the choices offered on a turn, decides which may occur, and applies the outcome of the one
 * picked. Init binds a house, and the draws and picks work on that house, so it has to come first.
 * GetChoices deals a full hand from shuffled pools of eligible general and story choices, and
 * GetNew2Choices redeals only the discarded slots of that hand. ChooseChoice then records the pick
 * and applies its first matching result, while ApplyCustomEvents applies the story's own events.
 * The hand, the lists of shown choices and the pick histories persist between calls; the pools and
 * shuffles are scratch data of one draw.
 */
#include "story/choices/ChoiceManager.h"

#include <algorithm>
#include <bit>
#include <boost/describe/enum_to_string.hpp>
#include <boost/json/serialize.hpp>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/Log.h"
#include "engine/Random.h"
#include "foundation/TarvoDebug.h"
#include "story/content/ContentValue.h"
#include "story/content/MyConstants.h"
#include "story/data/DataManagerNEW.h"

namespace game {
namespace {

using A = EditorUtil::Attribute;
using CondType = EditorUtil::ChoiceCondition_Types;
using ChangeType = EditorUtil::ChoiceResultChange_Types;
using Comparer = ChoiceCondition::Comparer;
using Modifier = ChoiceResultChange::Modifier;
using Tarvo::TarvoLibs::Utils::TarvoDebug;

// A draw without a story slot below this value of the random real.
constexpr float kStorySlotThreshold = 0.2f;
// How often each eligible story choice enters the story pool.
constexpr int kStoryPoolCopies = 4;
// Slots count from 0, so this value matches none of them.
constexpr int kNoSlot = -1;

// The separate item type lets a string_view be looked up among strings without building a string
// first.
template <class T, class U>
bool Contains(const std::vector<T>& list, const U& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// A code without a described enumerator gives its number as text, so a log line still identifies
// it.
template <class E>
std::string CodeName(E code) {
  const char* name = boost::describe::enum_to_string(code, nullptr);
  return name ? name : std::to_string(static_cast<int>(code));
}

// A comparer other than the three named ones is taken as less-than. With x and v both 5,
// GREATER_THAN and less-than are both false.
bool Compare(int x, Comparer comparer, int v) {
  switch (comparer) {
    case Comparer::EQUAL_TO:
      return x == v;
    case Comparer::NOT_EQUAL_TO:
      return x != v;
    case Comparer::GREATER_THAN:
      return x > v;
    default:
      return x < v;
  }
}

// A value read as the name of an item or a job; `storage` holds the text of a number.
std::optional<std::string_view> NameOf(const json::Value& value, std::string& storage) {
  // The view points into the JSON value here and into storage below, so the caller must keep both
  // alive while it uses the name.
  if (value.is_string()) return std::string_view(value.get_string());
  std::optional<std::string> text = ContentValue::Text(value);
  if (!text) return std::nullopt;
  storage = std::move(*text);
  return storage;
}

void LogUnreadable(std::string_view what, const std::string& code, const json::Value& value,
                   std::string_view expected, std::string_view outcome) {
  engine::Log::Error(std::string(what) + " on " + code + " has the value " +
                     boost::json::serialize(value) + ", which is not " + std::string(expected) +
                     "; " + std::string(outcome));
}

// An empty return means that the condition fails under any comparer, NOT_EQUAL_TO included,
// because callers give up before comparing.
std::optional<int> ConditionInteger(const ChoiceCondition& condition) {
  std::optional<int> v = ContentValue::Integer(condition.value);
  if (!v) {
    LogUnreadable("A condition", CodeName(condition.type), condition.value, "an integer",
                  "it does not hold");
  }
  return v;
}

std::optional<std::string_view> ConditionName(const ChoiceCondition& condition,
                                              std::string& storage) {
  std::optional<std::string_view> name = NameOf(condition.value, storage);
  if (!name) {
    LogUnreadable("A condition", CodeName(condition.type), condition.value, "a text",
                  "it does not hold");
  }
  return name;
}

std::optional<std::string_view> ChangeName(const ChoiceResultChange& change, std::string& storage) {
  std::optional<std::string_view> name = NameOf(change.value, storage);
  if (!name) {
    LogUnreadable("A change", CodeName(change.type), change.value, "a text", "it is skipped");
  }
  return name;
}

std::string ChoiceName(const ChoiceData& choice) {
  return "Choice " + std::to_string(choice.choice_no) + " ('" + choice.choice_text + "')";
}

}  // namespace

// The methods that need a house reach it through here, so a call before Init throws instead of
// following a null pointer.
HouseData& ChoiceManager::Bound() {
  if (!houseData) throw std::logic_error("The choice engine was asked before a house was bound");
  return *houseData;
}

// The house is not owned and must outlive its binding. Binding goes by houseIndex, not by address:
// a second call with the same index returns at once and keeps the earlier pointer and story list.
void ChoiceManager::Init(HouseData& house) {
  if (houseData && houseData->houseIndex == house.houseIndex) return;
  houseData = &house;
  const auto& stories = DataManagerNEW::DictStoryDatas();
  if (auto story = stories.find(house.storyID); story != stories.end()) {
    // Copies the list of pointers, not the records, so a change made to a story record through
    // this list is seen by every holder of it.
    house.localStoryData.storyChoices = story->second.choices;
  } else {
    engine::Log::Error("House " + std::to_string(house.houseIndex) + " plays story " +
                       std::to_string(house.storyID) +
                       ", which the content lacks; it has no story choices");
    house.localStoryData.storyChoices.clear();
  }
  // The shown choices belonged to the house bound before and must not thin out the pool of this
  // one.
  choicesShownInLastAge.clear();
}

// Tells a caller which part of a history it has not read yet. The check looks at the address, the
// length, the first number and the last number read, so it suits lists that grow at the end.
ChoiceManager::HistoryCursor::Step ChoiceManager::HistoryCursor::Advance(
    const std::vector<int>& history) {
  // Another list, or one that was cleared or rewritten since: read it again from the start.
  const bool same =
      &history == source_ && history.size() >= indexed_ &&
      (indexed_ == 0 || (history.front() == first_ && history[indexed_ - 1] == last_));
  // With 3 numbers read and the list grown to 5, the step is no restart and from 3, so the caller
  // reads positions 3 and 4. A restart gives from 0.
  const Step step{!same, same ? indexed_ : 0};
  source_ = &history;
  indexed_ = history.size();
  // For an empty history the old first and last values stay, which is harmless because the check
  // ignores them while indexed_ is 0.
  if (indexed_ > 0) {
    first_ = history.front();
    last_ = history.back();
  }
  return step;
}

// Keeps a set beside the history so that repeated lookups read only the numbers added since the
// last call. A restart must empty the set first, or numbers of another list would still count as
// picked.
bool ChoiceManager::PickedNumbers::Contains(const std::vector<int>& history, int number) {
  const HistoryCursor::Step step = cursor_.Advance(history);
  if (step.restart) numbers_.clear();
  numbers_.insert(history.begin() + static_cast<std::ptrdiff_t>(step.from), history.end());
  return numbers_.contains(number);
}

// Digests the pool into one entry per position, so that BuildPools can reject most plain cases
// without touching the records. The conditions are copied, so editing a record in place does not
// reach the index until the pool's pointers change.
void ChoiceManager::PoolIndex::Build(const ChoiceList& pool) {
  records_.clear();
  entries_.clear();
  onceByNumber_.clear();
  conditions_.clear();
  // Offsets first: the copies move while the list grows.
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  // An empty condition list still adds a range of length 0, which keeps the numbering of ranges
  // regular.
  auto copy = [&](const std::vector<ChoiceCondition>& from) {
    ranges.emplace_back(conditions_.size(), from.size());
    conditions_.insert(conditions_.end(), from.begin(), from.end());
  };
  for (std::size_t i = 0; i < pool.size(); ++i) {
    const ChoiceData* choice = pool[i].get();
    records_.push_back(pool[i]);
    Entry entry;
    // Null records, short age ranges and story choices get no digest. BuildPools skips the null
    // ones and sends the others through CanChoiceOccur, which logs a short range and consults the
    // story history.
    entry.checked = !choice || choice->age_range.size() < 2 || choice->isStoryChoice;
    if (!entry.checked) {
      entry.ageLow = choice->age_range[0];
      entry.ageHigh = choice->age_range[1];
      entry.once = !choice->can_occur_again;
      // False only if the choice has no conditions and its first result has none either, the case
      // in which ConditionsHold is certain to return true. A choice without results counts as
      // conditional, so that ConditionsHold rejects it.
      entry.conditional = !choice->conditions.empty() || choice->results.empty() ||
                          !choice->results.front().conditions.empty();
      if (entry.once) onceByNumber_[choice->choice_no].push_back(static_cast<std::uint32_t>(i));
      if (entry.conditional) {
        // The choice's own conditions take the first range and its results the following ones. A
        // first conditional choice with two results uses ranges 0, 1 and 2, so the next one starts
        // at 3.
        entry.firstSpan = static_cast<std::uint32_t>(ranges.size());
        entry.resultCount = static_cast<std::uint32_t>(choice->results.size());
        copy(choice->conditions);
        for (const ChoiceResult& result : choice->results) copy(result.conditions);
      }
    }
    entries_.push_back(entry);
  }
  spans_.clear();
  for (const auto& [first, count] : ranges) spans_.emplace_back(conditions_.data() + first, count);
  // The flags and the cursor are reset together, so the whole history is replayed into the new
  // flags. Resetting the flags alone would lose the picks already read.
  picked_.assign(pool.size(), 0);
  cursor_ = HistoryCursor();
}

// Brings the index up to date before a draw. The pool is compared pointer by pointer and rebuilt
// only on a difference; records_ holds on to the old records, so a new record cannot appear at an
// old address and pass for the same one.
void ChoiceManager::PoolIndex::Follow(const ChoiceList& pool, const std::vector<int>& history) {
  const bool same = std::equal(
      records_.begin(), records_.end(), pool.begin(), pool.end(),
      [](const ChoicePtr& kept, const ChoicePtr& entry) { return kept.get() == entry.get(); });
  if (!same) Build(pool);
  const HistoryCursor::Step step = cursor_.Advance(history);
  if (step.restart) std::fill(picked_.begin(), picked_.end(), 0);
  for (std::size_t k = step.from; k < history.size(); ++k) {
    // Numbers of repeatable choices are not in the map and are passed over. If several records
    // share a number, all their positions are marked.
    if (const auto found = onceByNumber_.find(history[k]); found != onceByNumber_.end()) {
      for (const std::uint32_t position : found->second) picked_[position] = 1;
    }
  }
}

std::uint32_t ChoiceManager::ShuffledOrder::Ordered(float value) {
  // The float's bits made to sort as the values do (-0 as 0).
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value + 0.0f);
  // Setting the top bit lifts positive values above negative ones, and inverting a negative
  // reverses its order by magnitude. 1.0 (0x3F800000) becomes 0xBF800000 and -1.0 (0xBF800000)
  // becomes 0x407FFFFF, which sorts below it.
  return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

// Gives each position a random key, with the value in the upper 32 bits and the position in the
// lower 32. Reading positions in key order gives the shuffle; the sorting itself is left to At,
// since a draw often needs just the first few ranks.
void ChoiceManager::ShuffledOrder::Draw(std::size_t count) {
  values_.resize(count);
  engine::Random::Values(values_);
  keys_.clear();
  sorted_ = 0;
  // The position breaks ties.
  for (std::size_t i = 0; i < count; ++i)
    keys_.push_back(std::uint64_t{Ordered(values_[i])} << 32 | i);
}

// Returns the pool position at a rank, which must be below the number drawn. Ranks below sorted_
// are final, and a higher one extends the sorted part: with a large pool it ends at 8, then 16,
// then 32 when ranks are read in turn.
std::size_t ChoiceManager::ShuffledOrder::At(std::size_t rank) {
  if (rank >= sorted_) {
    // Sorts the next stretch, at least as long as the sorted part, after the rest is split off.
    constexpr std::size_t kFirstStretch = 8;
    const std::size_t end =
        std::min(keys_.size(), std::max({rank + 1, 2 * sorted_, kFirstStretch}));
    auto first = keys_.begin() + static_cast<std::ptrdiff_t>(sorted_);
    const auto last = keys_.begin() + static_cast<std::ptrdiff_t>(end);
    auto rest = keys_.end();
    // For 1000 keys and a first stretch of 8, share is 0.032, so about 32 keys fall below it and
    // only those need ordering. The estimate counts from the lowest key, so it fits only while
    // nothing is sorted.
    if (sorted_ == 0 && keys_.size() > 8 * end) {
      // Uniform keys: the first stretch lies almost surely below four times its share, which
      // one pass splits off; a source that is not uniform finds too few and takes the full way.
      const float share = 4.0f * static_cast<float>(end) / static_cast<float>(keys_.size());
      const std::uint64_t below = std::uint64_t{Ordered(share)} << 32;
      const auto split =
          std::partition(first, rest, [below](std::uint64_t key) { return key < below; });
      // With at least end keys in front of the split, the smallest end keys are all among them, so
      // dropping the rest cannot change the order.
      if (split >= last) rest = split;
    }
    // Moves the smallest remaining keys in front of last, so that sorting just this stretch
    // continues the sorted part correctly. The stretch is never empty, because rank is at or past
    // sorted_ and below the size.
    std::nth_element(first, last - 1, rest);
    std::sort(first, last);
    sorted_ = end;
  }
  return static_cast<std::size_t>(keys_[rank] & 0xffffffffu);
}

void ChoiceManager::ShuffledOrder::Clear() {
  keys_.clear();
  sorted_ = 0;
}

// Decides in full whether a choice may be offered, with the cheap tests first. BuildPools repeats
// these tests on its digest, so a change to a rule here has to be made there as well.
bool ChoiceManager::CanChoiceOccur(const ChoiceData& choiceData) {
  const HouseData& house = Bound();
  const auto& attributes = house.localStoryData.attributes;
  const auto age = attributes.find(A::age);
  if (age == attributes.end()) {
    engine::Log::Error(ChoiceName(choiceData) + " cannot be offered: house " +
                       std::to_string(house.houseIndex) + " has no age");
    return false;
  }
  if (choiceData.age_range.size() < 2) {
    engine::Log::Error(ChoiceName(choiceData) +
                       " cannot be offered: its age_range has fewer than two entries");
    return false;
  }
  // Both ends are included: a range of 5 to 10 admits ages 5 and 10.
  if (age->second < choiceData.age_range[0] || age->second > choiceData.age_range[1]) return false;
  // Story and general choices keep separate histories, so picking story choice 7 does not bar
  // general choice 7.
  if (!choiceData.can_occur_again) {
    const bool picked =
        choiceData.isStoryChoice
            ? pickedStoryChoices_.Contains(house.selectedStoryChoices, choiceData.choice_no)
            : pickedChoices_.Contains(house.selectedChoices, choiceData.choice_no);
    if (picked) return false;
  }
  // A reused list of views into the results, valid only while choiceData lives and refilled on
  // each call.
  resultConditions_.clear();
  for (const ChoiceResult& result : choiceData.results)
    resultConditions_.emplace_back(result.conditions);
  return ConditionsHold(choiceData, choiceData.conditions, resultConditions_);
}

// Requires all of the choice's own conditions and at least one qualifying result. A result without
// conditions qualifies at once; a choice without results never does.
bool ChoiceManager::ConditionsHold(const ChoiceData& choiceData, Conditions conditions,
                                   std::span<const Conditions> resultConditions) {
  for (const ChoiceCondition& condition : conditions) {
    if (!IsConditionMet2(condition, choiceData)) return false;
  }
  // One holding condition qualifies a result here; the pick needs all of them.
  for (const Conditions result : resultConditions) {
    if (result.empty()) return true;
    for (const ChoiceCondition& condition : result) {
      if (IsConditionMet2(condition, choiceData)) return true;
    }
  }
  TarvoDebug::LogWarningFormat("'{0}' has no result contidions met!!!", choiceData.choice_text);
  return false;
}

bool ChoiceManager::IsConditionMet2(const ChoiceCondition& condition, const ChoiceData&) {
  return IsConditionMet(condition);
}

// Item, job and choice_selected conditions know only equal and not equal: any comparer other than
// EQUAL_TO asks for the opposite. A held item tested with NOT_EQUAL_TO gives true == false, so the
// condition fails.
bool ChoiceManager::IsConditionMet(const ChoiceCondition& condition) {
  const HouseData& house = Bound();
  const LocalStoryData& life = house.localStoryData;
  const bool equal = condition.comparer == Comparer::EQUAL_TO;
  std::string storage;
  switch (condition.type) {
    // Conditions of these four types never hold, whatever their value or comparer.
    case CondType::rd:
    case CondType::rm:
    case CondType::rp:
    case CondType::rc:
      return false;
    case CondType::item: {
      const auto name = ConditionName(condition, storage);
      if (!name) return false;
      return Contains(life.items, *name) == equal;
    }
    case CondType::job: {
      const auto name = ConditionName(condition, storage);
      if (!name) return false;
      return (life.job == *name) == equal;
    }
    case CondType::choice_selected: {
      const auto number = ConditionInteger(condition);
      if (!number) return false;
      // Looks at general picks only; the numbers of picked story choices are kept in another list.
      return pickedChoices_.Contains(house.selectedChoices, *number) == equal;
    }
    default: {
      // The remaining condition types are read as attributes by their numeric code, so both enums
      // must keep the same numbers for them.
      const A code = static_cast<A>(condition.type);
      const auto found = life.attributes.find(code);
      int x = 0;
      if (found != life.attributes.end()) {
        // The hidden variable reads as 0 until a change creates it, so a test for less than 1
        // holds from the start.
        x = found->second;
      } else if (code != A::hidden_variable) {
        return false;  // the story does not list this attribute
      }
      const auto v = ConditionInteger(condition);
      return v && Compare(x, condition.comparer, *v);
    }
  }
}

// A missing pool and an empty one both give nullptr, which the draws pass on to their caller with
// the previous hand left in place.
const ChoiceManager::ChoiceList* ChoiceManager::GeneralPool() {
  const auto& pool = DataManagerNEW::Choices();
  if (!pool || pool->empty()) {
    TarvoDebug::LogFormat("!!! Choices null ya da 0 geldi : {0}", pool ? "[]" : "");
    return nullptr;
  }
  return &*pool;
}

// Appends to both pools, so the callers empty them with EndDraw first. Follow must run before the
// loop, because entry i has to describe pool position i.
void ChoiceManager::BuildPools(const ChoiceList& pool) {
  const HouseData& house = Bound();
  generalIndex_.Follow(pool, house.selectedChoices);
  const auto& attributes = house.localStoryData.attributes;
  const auto age = attributes.find(A::age);
  for (std::size_t i = 0; i < pool.size(); ++i) {
    const ChoicePtr& choice = pool[i];
    if (!choice) continue;
    const PoolIndex::Entry& entry = generalIndex_[i];
    // The same tests as CanChoiceOccur, in its order, reading the record only when they pass.
    const bool eligible = entry.checked || age == attributes.end()
                              ? CanChoiceOccur(*choice)
                              : age->second >= entry.ageLow && age->second <= entry.ageHigh &&
                                    !(entry.once && generalIndex_.Picked(i)) &&
                                    (!entry.conditional ||
                                     ConditionsHold(*choice, generalIndex_.ChoiceConditions(entry),
                                                    generalIndex_.ResultConditions(entry)));
    if (eligible) poolClassicChoice.push_back(choice);
  }
  for (const auto& story : Bound().localStoryData.storyChoices) {
    if (story && CanChoiceOccur(*story)) {
      // GetChoices reads the story order at a rank below kSlots, so kStoryPoolCopies must be no
      // smaller than kSlots. Otherwise a single eligible story choice would leave some ranks past
      // the end.
      poolStoryChoice.insert(poolStoryChoice.end(), kStoryPoolCopies, story);
    }
  }
}

// Limits rewarded choices per hand; one without the mark passes at any count.
bool ChoiceManager::Acceptable(const ChoiceData& choice, const Draw& draw) const {
  return !choice.rewarded || draw.rewardedCount < MyConstants::MAXREWARDEDCOUNTLIMIT;
}

// The flag and filledCount must change together, since FillRelaxed relies on the count to know
// that an open slot exists. The shown list lasts beyond this draw, while the number list only
// prevents repeats within it.
void ChoiceManager::PlaceGeneral(const ChoicePtr& choice, std::size_t slot, Draw& draw) {
  selectedChoicesShared[slot] = choice;
  draw.filled[slot] = true;
  ++draw.filledCount;
  choicesShownInLastAge.push_back(choice);
  selectedChoicesNumber.push_back(choice->choice_no);
  if (choice->rewarded) ++draw.rewardedCount;
}

// Does not touch rewardedCount, because TakeStoryChoice has already counted the mark. The number
// stays out of selectedChoicesNumber, which holds general numbers.
void ChoiceManager::PlaceStory(const ChoicePtr& choice, std::size_t slot, Draw& draw) {
  selectedChoicesShared[slot] = choice;
  draw.filled[slot] = true;
  ++draw.filledCount;
  choicesShownInLastAge2.push_back(choice);
}

// Runs before the slots are filled, so that a rewarded story choice uses up part of the limit
// before general choices are tested against it. The story choice itself is not held to the limit.
void ChoiceManager::TakeStoryChoice(ChoiceData& story, Draw& draw) {
  if (!story.rewarded) return;
  if (Contains(Bound().selectedStoryChoicesManualRewarded, story.choice_no)) {
    // Picked with the mark before: offered without it from now on (the content's own record).
    TarvoDebug::LogFormat(
        "Daha once rewarded olarak secilmis bir Story choice geldi, rew ozelligi kaldirildi : "
        "({0}) "
        "{1}",
        story.choice_no, story.choice_text);
    story.rewarded = false;
  } else {
    ++draw.rewardedCount;
  }
}

// Fills the open slots in one walk along the shuffled order. The cursor in draw never moves back,
// so a candidate is looked at once and a skipped one is left for FillRelaxed. A null avoid
// excludes nothing, and a slot stays open if the order runs out.
void ChoiceManager::FillOpenSlots(Draw& draw, int storySlot, const ChoicePtr& story,
                                  const std::unordered_set<int>* avoid) {
  for (std::size_t slot = 0; slot < kSlots; ++slot) {
    if (draw.filled[slot]) continue;
    // Without a story choice this test fails and the slot gets a general one.
    if (story && static_cast<int>(slot) == storySlot) {
      PlaceStory(story, slot, draw);
      continue;
    }
    while (draw.cursor < classicOrder_.size()) {
      const ChoicePtr& candidate = poolClassicChoice[classicOrder_.At(draw.cursor++)];
      if (avoid && avoid->contains(candidate->choice_no)) continue;
      if (!Acceptable(*candidate, draw)) continue;
      PlaceGeneral(candidate, slot, draw);
      break;
    }
  }
}

// Fills what is still open from the start of the order, first within the reward limit and then
// without it. The numbers to avoid are not consulted, so choices shown earlier can return here;
// only numbers placed in this draw are skipped.
void ChoiceManager::FillRelaxed(Draw& draw) {
  for (const bool checkAcceptable : {true, false}) {
    for (std::size_t rank = 0; rank < classicOrder_.size(); ++rank) {
      if (draw.filledCount == static_cast<int>(kSlots)) return;
      const ChoicePtr& candidate = poolClassicChoice[classicOrder_.At(rank)];
      if (Contains(selectedChoicesNumber, candidate->choice_no)) continue;
      if (checkAcceptable && !Acceptable(*candidate, draw)) continue;
      // Always finds a slot, because the count checked above is below kSlots and matches the
      // flags.
      const auto open = std::find(draw.filled.begin(), draw.filled.end(), false);
      PlaceGeneral(candidate, static_cast<std::size_t>(open - draw.filled.begin()), draw);
    }
  }
}

// Copies one slot of the hand into the house's record, first creating the record if it is absent
// or too short. An empty slot clears its entry, so an older choice does not linger there.
void ChoiceManager::Record(std::size_t slot) {
  auto& shown = Bound().lastShownChoiceData;
  if (!shown || shown->size() < kSlots) shown = HouseData::ChoiceSlots(kSlots);
  const ChoicePtr& choice = selectedChoicesShared[slot];
  if (choice) {
    (*shown)[slot] = LastChoiceData(!choice->isStoryChoice, choice->choice_no);
  } else {
    (*shown)[slot].reset();
  }
}

// Also called at the start of a draw, where it clears what a draw cut short by an exception may
// have left.
void ChoiceManager::EndDraw() {
  poolClassicChoice.clear();
  poolStoryChoice.clear();
  classicOrder_.Clear();
  storyOrder_.Clear();
}

// Returns the manager's own array, which the next draw overwrites, or nullptr if there is no
// general pool.
ChoiceManager::ChoiceSlots* ChoiceManager::GetChoices(bool isRefreshButton) {
  Bound();
  EndDraw();
  const ChoiceList* pool = GeneralPool();
  if (!pool) return nullptr;
  BuildPools(*pool);
  // Must come before the shuffle, which stores pool positions; removing entries afterwards would
  // make them point at the wrong choices or past the end.
  if (isRefreshButton) RemoveLastShownChoices(poolClassicChoice, choicesShownInLastAge);
  classicOrder_.Draw(poolClassicChoice.size());
  selectedChoicesShared.fill(nullptr);
  selectedChoicesNumber.clear();
  Draw draw;

  // A draw of 0.15 gives a hand without a story choice, and one of exactly 0.2 gives a hand with
  // one. No number is drawn while the story pool is empty.
  if (poolStoryChoice.empty() || engine::Random::Value() < kStorySlotThreshold) {
    FillOpenSlots(draw, kNoSlot, nullptr, nullptr);
  } else {
    storyOrder_.Draw(poolStoryChoice.size());
    // The same number serves as the slot and as the rank in the story order.
    const int storySlot = engine::Random::Range(0, static_cast<int>(kSlots));
    const ChoicePtr story = poolStoryChoice[storyOrder_.At(static_cast<std::size_t>(storySlot))];
    TakeStoryChoice(*story, draw);
    FillOpenSlots(draw, storySlot, story, nullptr);
  }
  if (draw.filledCount < static_cast<int>(kSlots)) FillRelaxed(draw);

  for (std::size_t slot = 0; slot < kSlots; ++slot) Record(slot);
  EndDraw();
  return &selectedChoicesShared;
}

// Redeals the discarded slots of the current hand and leaves the others alone. Kept slots count as
// filled from the beginning, so they use up the reward limit too.
ChoiceManager::ChoiceSlots* ChoiceManager::GetNew2Choices(
    const DiscardedSlots& dictSelectedChoice) {
  Bound();
  EndDraw();
  const ChoiceList* pool = GeneralPool();
  if (!pool) return nullptr;
  BuildPools(*pool);

  auto isSlot = [](int key) { return key >= 0 && key < static_cast<int>(kSlots); };
  ChoiceList discarded;
  bool collected = true;
  for (const auto& [key, entry] : dictSelectedChoice) {
    TarvoDebug::LogFormat("Silinecek index : {0}", key);
    TarvoDebug::LogFormat("Silinecek number : {0}", entry.choiceNumber);
    if (!isSlot(key)) {
      engine::Log::Error("A discarded slot names position " + std::to_string(key) +
                         ", which holds no choice; the shown choices stay in the pool");
      collected = false;
      break;
    }
    // The discarded choices are gathered here because the loop further down clears their slots.
    if (selectedChoicesShared[key]) discarded.push_back(selectedChoicesShared[key]);
  }
  if (collected) RemoveLastShownChoices(poolClassicChoice, discarded);

  Draw draw;
  for (int slot = 0; slot < static_cast<int>(kSlots); ++slot) {
    const bool isDiscarded =
        std::any_of(dictSelectedChoice.begin(), dictSelectedChoice.end(),
                    [slot](const auto& discardedSlot) { return discardedSlot.first == slot; });
    if (isDiscarded) {
      selectedChoicesShared[slot] = nullptr;
      continue;
    }
    draw.filled[slot] = true;
    ++draw.filledCount;
    // A kept slot may be empty; it still counts as filled and stays empty.
    if (selectedChoicesShared[slot] && selectedChoicesShared[slot]->rewarded) ++draw.rewardedCount;
  }
  classicOrder_.Draw(poolClassicChoice.size());
  selectedChoicesNumber.clear();

  // A discarded story choice is replaced by a story choice not placed since the game started.
  ChoicePtr story;
  int storySlot = kNoSlot;
  // Takes the first discarded entry marked as a story choice, so at most one story choice is dealt
  // per call. Its choiceButtonIndex, not its key, gives the slot and has to name an open one for
  // the story choice to be placed.
  const auto storyEntry =
      std::find_if(dictSelectedChoice.begin(), dictSelectedChoice.end(),
                   [](const auto& discardedSlot) { return discardedSlot.second.isStoryChoice; });
  if (storyEntry != dictSelectedChoice.end()) {
    storySlot = storyEntry->second.choiceButtonIndex;
    TarvoDebug::LogFormat("{0} is Story", storySlot);
    if (!poolStoryChoice.empty()) {
      storyOrder_.Draw(poolStoryChoice.size());
      shownNumbers_.clear();
      for (const ChoicePtr& shown : choicesShownInLastAge2) shownNumbers_.insert(shown->choice_no);
      // The pool holds several copies of each story choice, so the walk may pass the same number
      // more than once. If all have been shown, story stays null and a general choice takes the
      // slot.
      for (std::size_t rank = 0; rank < storyOrder_.size(); ++rank) {
        const ChoicePtr& candidate = poolStoryChoice[storyOrder_.At(rank)];
        if (!shownNumbers_.contains(candidate->choice_no)) {
          story = candidate;
          break;
        }
      }
      if (story) TakeStoryChoice(*story, draw);
    }
  }

  // The general-pool choices shown in this turn stay away while others remain.
  shownNumbers_.clear();
  // The set held story numbers above and now takes general ones; mixing them would keep away
  // general choices that merely share a number.
  for (const ChoicePtr& shown : choicesShownInLastAge) shownNumbers_.insert(shown->choice_no);
  FillOpenSlots(draw, storySlot, story, &shownNumbers_);
  if (draw.filledCount < static_cast<int>(kSlots)) {
    TarvoDebug::LogWarning(
        "Hala 4 secenek tamamlanamadiysa rewarded olmaksizin eklenmeye calisilir.......");
    FillRelaxed(draw);
  }

  // Only the discarded positions are written, so the kept ones retain their earlier record.
  for (const auto& discardedSlot : dictSelectedChoice) {
    if (isSlot(discardedSlot.first)) Record(static_cast<std::size_t>(discardedSlot.first));
  }
  EndDraw();
  return &selectedChoicesShared;
}

// Removes the most recently shown choices first and stops once the pool is down to kSlots entries.
// A pool with two entries to spare therefore loses at most the two newest of those shown. Entries
// are matched by pointer, not by number.
void ChoiceManager::RemoveLastShownChoices(ChoiceList& choicePool,
                                           const ChoiceList& choicesForRemoveChoicePool) {
  for (auto it = choicesForRemoveChoicePool.rbegin();
       it != choicesForRemoveChoicePool.rend() && choicePool.size() > kSlots; ++it) {
    const auto found = std::find(choicePool.begin(), choicePool.end(), *it);
    if (found != choicePool.end()) choicePool.erase(found);
  }
}

// Records the pick before testing conditions, so a choice_selected condition naming this general
// choice already sees it. If no result matches, the return is empty, but the pick stays recorded
// and the list of shown choices is kept.
std::optional<ChoiceManager::SelectionResultData> ChoiceManager::ChooseChoice(
    const ChoiceData& choice) {
  HouseData& house = Bound();
  changesChooice.clear();
  if (choice.isStoryChoice) {
    house.selectedStoryChoices.push_back(choice.choice_no);
    if (choice.rewarded) house.selectedStoryChoicesManualRewarded.push_back(choice.choice_no);
  } else {
    house.selectedChoices.push_back(choice.choice_no);
  }
  // The first result whose conditions all hold wins. One without conditions always matches, so any
  // result listed after it is never reached.
  const auto result = std::find_if(
      choice.results.begin(), choice.results.end(), [&](const ChoiceResult& candidate) {
        return std::all_of(candidate.conditions.begin(), candidate.conditions.end(),
                           [&](const ChoiceCondition& c) { return IsConditionMet2(c, choice); });
      });
  if (result == choice.results.end()) return std::nullopt;
  ApplyChanges(*result, changesChooice);
  choicesShownInLastAge.clear();
  return MakeResult(*result, changesChooice);
}

// Applies each custom event at most once per recorded position. All conditions are tested before
// anything is applied, so an event cannot set off another in the same call: if event 0 raises an
// attribute that event 1 waits for, event 1 comes due on a later call.
std::vector<ChoiceManager::SelectionResultData> ChoiceManager::ApplyCustomEvents() {
  const std::vector<ChoiceResult>& events = Bound().localStoryData.customChanges;
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const int position = static_cast<int>(i);
    if (Contains(appliedCustomChanges, position)) continue;
    const auto& conditions = events[i].conditions;
    if (std::all_of(conditions.begin(), conditions.end(),
                    [this](const ChoiceCondition& c) { return IsConditionMet(c); })) {
      due.push_back(i);
      appliedCustomChanges.push_back(position);
    }
  }
  std::vector<SelectionResultData> results;
  for (std::size_t i : due) {
    AttributeChanges changes;
    ApplyChanges(events[i], changes);
    results.push_back(MakeResult(events[i], std::move(changes)));
  }
  return results;
}

// Adds up the reported amounts per attribute: an add of 5 and a remove of 2 give 3. Item and job
// changes take effect but leave no entry.
void ChoiceManager::ApplyChanges(const ChoiceResult& result, AttributeChanges& changes) {
  for (const ChoiceResultChange& change : result.changes) {
    if (std::optional<int> amount = ApplyChoiceResultChange(change)) {
      int& sum = changes[static_cast<A>(change.type)];
      // The sum is formed in 64 bits and then brought back into the int range, so large amounts
      // cannot overflow.
      sum = ContentValue::Saturated(std::int64_t{sum} + *amount);
    }
  }
}

ChoiceManager::SelectionResultData ChoiceManager::MakeResult(const ChoiceResult& result,
                                                             AttributeChanges changes) {
  SelectionResultData data;
  data.changes = std::move(changes);
  data.popUpText = result.popUpText;
  data.popUpAudio = result.popUpAudio;
  data.popupIcons = result.popupIcons;
  data.showCharacterID0 = result.showCharacterID0;
  data.albumPhotoId0 = result.albumPhotoId0;
  return data;
}

// An empty return means there is no amount to report, not that the change failed: item and job
// changes return it after succeeding.
std::optional<int> ChoiceManager::ApplyChoiceResultChange(const ChoiceResultChange& change) {
  LocalStoryData& life = Bound().localStoryData;
  std::string storage;
  switch (change.type) {
    case ChangeType::item: {
      const auto name = ChangeName(change, storage);
      if (!name) return std::nullopt;
      if (change.modifier == Modifier::add) {
        life.items.Add(std::string(*name));
      } else if (change.modifier == Modifier::remove) {
        // Takes away one matching entry, so further copies of the item stay held.
        if (auto held = std::find(life.items.begin(), life.items.end(), *name);
            held != life.items.end()) {
          life.items.erase(held);
        }
      }
      DataManagerNEW::SaveHouseData();
      return std::nullopt;
    }
    case ChangeType::job: {
      const auto name = ChangeName(change, storage);
      if (!name) return std::nullopt;
      // The modifier is not looked at: any job change sets the job, and the house is saved only if
      // the name differs.
      if (life.job != *name) {
        life.job = *name;
        DataManagerNEW::SaveHouseData();
      }
      return std::nullopt;
    }
    default:
      return ApplyAttributeChange(change);
  }
}

// Changes one attribute and returns the amount to report, which can differ from the real movement.
// If the clamp stopped at 100, adding 10 to 95 would store 100 and report 10, whereas setting it
// to 105 would store 100 and report 5.
std::optional<int> ChoiceManager::ApplyAttributeChange(const ChoiceResultChange& change) {
  auto& attributes = Bound().localStoryData.attributes;
  const A code = static_cast<A>(change.type);
  auto entry = attributes.find(code);
  // An attribute that the story does not list is left alone (the hidden variable starts at 0).
  if (entry == attributes.end() && code != A::hidden_variable) {
    TarvoDebug::LogFormat("Exception -------Type----{0}", static_cast<int>(code));
    return std::nullopt;
  }
  const std::optional<int> v = ContentValue::Integer(change.value);
  if (!v) {
    LogUnreadable("A change", CodeName(change.type), change.value, "an integer", "it is skipped");
    return std::nullopt;
  }
  // The hidden variable is created only after its value has been read, so an unreadable change
  // does not leave a new entry behind.
  if (entry == attributes.end()) entry = attributes.emplace(code, 0).first;
  const int old = entry->second;
  int amount = 0;
  switch (change.modifier) {
    case Modifier::add:
      entry->second = LocalStoryData::ClampedAttribute(code, std::int64_t{old} + *v);
      amount = *v;  // the nominal amount, before the clamp
      break;
    case Modifier::remove:
      entry->second = LocalStoryData::ClampedAttribute(code, std::int64_t{old} - *v);
      // Negating the lowest int gives 2147483648, which an int cannot hold, hence the wider type.
      amount = ContentValue::Saturated(-std::int64_t{*v});
      break;
    case Modifier::set:
      entry->second = LocalStoryData::ClampedAttribute(code, *v);
      amount = ContentValue::Saturated(std::int64_t{entry->second} - old);
      break;
    // Any other modifier leaves the value alone and reports 0, though the house is still saved.
    default:
      break;
  }
  DataManagerNEW::SaveHouseData();
  return amount;
}

}  // namespace game

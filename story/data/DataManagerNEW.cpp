/*
 * Loads the game's content and saved state into process-wide containers, mends what does not fit
 * together, and then announces that the data is ready. Init runs the load in a fixed order:
 * stories, progress, houses, repairs, details, choices, ready callbacks. Afterwards callers change
 * the containers directly and ask for a save, which only sets a flag; a system stepping in the
 * render phase starts at most one save of each kind per frame, and running saves are tracked until
 * they finish. Gems, the ad entitlement and booster counts bypass those files and go to the
 * preferences, the enciphered ones through a cache.
 */
#include "story/data/DataManagerNEW.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <utility>

#include "async/WorkerPool.h"
#include "engine/Engine.h"
#include "engine/FrameSystem.h"
#include "engine/Log.h"
#include "engine/PendingWorkSystem.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "foundation/AudioManager.h"
#include "foundation/Crypto.h"
#include "foundation/PlayerPrefController.h"
#include "foundation/TarvoDebug.h"
#include "json/Serializer.h"
#include "services/ads/AdController.h"
#include "services/shop/PopupAddRemoveController.h"
#include "story/content/MyConstants.h"
#include "story/data/GameProggressSaveData.h"
#include "story/data/HousesSaveData.h"

namespace game {
namespace {

using Tarvo::TarvoLibs::Utils::AudioManager;
using Tarvo::TarvoLibs::Utils::PlayerPrefController;
using Tarvo::TarvoLibs::Utils::PlayerPrefKey;

constexpr const char* kLanguage = "en";
constexpr std::size_t kHouses = MyConstants::TOTALHOUSECOUNT;

// An enciphered entry, read once and then answered from `cache`. An entry that cannot be read
// back is logged once and answers `fallback`; it stays stored as it is until the next write.
template <class T, class Read>
T Cached(std::optional<T>& cache, const char* name, T fallback, Read read) {
  // Both paths below fill the cache, so the read is tried once and the dereference at the end is
  // valid. A setter or ResetProcessState is what changes the answer later.
  if (!cache) {
    try {
      cache = read();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("The stored entry ") + name +
                         " cannot be read; its default is used: " + e.what());
      cache = fallback;
    }
  }
  return *cache;
}

// Bounds a count at reading, so a damaged or edited entry cannot reach the game's sums: -3 becomes
// 0.
int StoredCount(int value) { return std::clamp(value, 0, DataManagerNEW::kMaxStoredCount); }

// A content file decoded, or nothing when it is missing or empty; any thread.
template <class T>
std::optional<T> Decode(const engine::Resources& resources, const std::string& path) {
  const std::string text = resources.LoadText(path);
  if (text.empty()) return std::nullopt;
  return json::Serializer::Read<T>(text);
}

template <class T>
async::Task<std::optional<T>> DecodeOnWorker(std::string path) {
  // A copy of the resources: the read may outlive an engine that ends during the splash.
  return async::RunOn(async::WorkerPool::Loading(),
                      [resources = engine::Engine::Current().GetResources(),
                       path = std::move(path)] { return Decode<T>(resources, path); });
}

// The content read ahead when there is some, else read now; raises what the decoding raised.
template <class T>
std::optional<T> TakeDecoded(async::Task<std::optional<T>>& ahead, const std::string& path) {
  // The slot is empty when ReadAhead was not called or its result has already been taken; the
  // content is then decoded here, on the calling thread.
  if (!ahead.Valid()) return Decode<T>(engine::Engine::Current().GetResources(), path);
  // The slot is emptied before Get, so a decoding that raises is not kept: a later load reads the
  // file afresh instead of raising the old error again.
  const async::Task<std::optional<T>> task = std::exchange(ahead, {});
  return std::move(task.Get());
}

// Gathers the save requests of a whole frame: ten calls of SaveHouseData in one frame lead to a
// single write.
class SaveAtFrameEnd : public engine::FrameSystem {
 public:
  void Step() override { DataManagerNEW::FlushSaves(); }
};

}  // namespace

std::string DataManagerNEW::curStoriesFileName() {
  return std::string("StreamingAssets/stories_") + kLanguage;
}

std::string DataManagerNEW::curChoicesFileName() {
  return std::string("StreamingAssets/choices_") + kLanguage;
}

// Starts the slow reads and the cipher's preparation on loading workers so that Init finds them
// done or under way. Each slot is started only while empty, so a second call before the load does
// not read twice; a call after Init has taken the content would start it again.
void DataManagerNEW::ReadAhead() {
  if (!storiesAhead_.Valid()) storiesAhead_ = DecodeOnWorker<Stories>(curStoriesFileName());
  if (!choicesAhead_.Valid()) choicesAhead_ = DecodeOnWorker<ChoicePool>(curChoicesFileName());
  if (!cipherAhead_.Valid()) {
    cipherAhead_ = async::RunOn(async::WorkerPool::Loading(), [] {
      try {
        Tarvo::TarvoLibs::Utils::Crypto::Prepare();
        Tarvo::TarvoLibs::Utils::PlayerPrefController::PrepareStoredKeys();
      } catch (const std::exception&) {
        // The first save or enciphered entry that needs the cipher raises it again.
      }
    });
  }
}

DataManagerNEW::DataManagerNEW() = default;
DataManagerNEW::~DataManagerNEW() = default;

void DataManagerNEW::Start() {
  Owner().MarkSurvivesSceneChange();
  // Only the current instance registers the frame systems. A second manager still reaches Init,
  // where the started flag turns it away.
  if (instance() == this) {
    // The file work runs on workers in real time while headless frames take none.
    dataWork_ = std::make_unique<engine::PendingWorkSystem>([] { return WorkPending(); });
    engine::Engine::Current().AddSystem(engine::FramePhase::Tweens, *dataWork_);
    saveAtFrameEnd_ = std::make_unique<SaveAtFrameEnd>();
    engine::Engine::Current().AddSystem(engine::FramePhase::Render, *saveAtFrameEnd_);
    // From here on a save request only sets its flag. Without the frame system nothing would pick
    // the flag up, so this must stay paired with the registration above.
    flushEachFrame_ = true;
  }
  // Init outlives this call, as it waits for file work, so it gets a reference it can check later
  // instead of a bare pointer.
  Init(engine::Ref<DataManagerNEW>(this));
}

void DataManagerNEW::OnDestroy() {
  // The engine was handed these objects by reference, so they are taken out before the manager's
  // pointers release them.
  if (dataWork_) engine::Engine::Current().RemoveSystem(*dataWork_);
  if (saveAtFrameEnd_) {
    engine::Engine::Current().RemoveSystem(*saveAtFrameEnd_);
    // The flag drops before the flush: no frame step is left to write later requests, so from now
    // on each one is written at once.
    flushEachFrame_ = false;
    FlushSaves();
  }
}

async::Task<void> DataManagerNEW::Init(engine::Ref<DataManagerNEW> self) {
  // A second manager started in the same frame would load into the same containers.
  if (started_) co_return;
  started_ = true;
  // The stories come first because the repair of the houses asks which stories exist.
  LoadStories();

  auto& progress = GameProggressSaveData::DataContainer();
  try {
    auto load = GameProggressSaveData::LoadAsync();
    co_await load;
  } catch (...) {
    // A failed load does not stop the start. Whatever the container then holds goes through the
    // size check below, and fewer than ten rows are set up anew and saved.
    engine::Log::Error("The progress could not be loaded: " + engine::DescribeCurrentException());
  }
  progress.PadTaskRows();
  if (progress.CompletedTaskAmount().size() < kHouses) {
    progress.InitGameProgress();
    auto save = GameProggressSaveData::SaveAsync();
    co_await save;
  }

  auto& houses = HousesSaveData::DataContainer();
  try {
    auto load = HousesSaveData::LoadAsync();
    co_await load;
  } catch (...) {
    engine::Log::Error("The houses could not be loaded: " + engine::DescribeCurrentException());
  }
  // The same rule as for the progress: 9 houses are too few and all are set up again, while 12 are
  // kept as they are.
  if (houses.Houses().size() < kHouses) {
    houses.InitHouses();
    auto save = HousesSaveData::SaveAsync();
    co_await save;
  }

  // The order matters. Stars are judged by the task flags of the repaired houses, not by those of
  // a life just dropped, and the details are attached last because a repair replaces the whole
  // house record and may change its story.
  RepairHouses();
  if (RestoreMissingStars()) {
    auto save = GameProggressSaveData::SaveAsync();
    co_await save;
  }
  AttachDetails();
  LoadChoices();

  // Set before the callbacks run, since a save requested by one of them would otherwise be
  // ignored.
  initializedDatas_ = true;
  // The manager may have been destroyed during one of the waits above. The data then still counts
  // as loaded; only the announcement is skipped.
  if (DataManagerNEW* manager = self.Get()) {
    try {
      manager->OnDataManagerIsReady.Invoke();
    } catch (...) {
      engine::Log::Error("A ready callback failed: " + engine::DescribeCurrentException());
    }
  }
}

void DataManagerNEW::LoadStories() {
  try {
    std::optional<Stories> stories = TakeDecoded(storiesAhead_, curStoriesFileName());
    // Missing or empty content leaves the dictionary as it was, and RepairHouses copes with
    // unknown stories.
    if (!stories) return;
    for (auto& story : *stories) {
      if (!story) {
        engine::Log::Error("The story content holds a null story; it is left out");
        continue;
      }
      // Authored values at the edges of their type would overflow the turn and bar sums.
      story->turn = std::clamp(story->turn, 0, LocalStoryData::kMaxTurns);
      for (auto& [code, value] : story->attributes) {
        value = LocalStoryData::ClampedAttribute(code, value);
      }
      // The id is copied before the record is moved from. When two stories share an id, the later
      // one replaces the earlier.
      const int id = story->storyID;
      dictStoryDatas_.insert_or_assign(id, std::move(*story));
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The story content cannot be read: ") + e.what());
  }
}

void DataManagerNEW::LoadChoices() {
  try {
    std::optional<ChoicePool> read = TakeDecoded(choicesAhead_, curChoicesFileName());
    if (!read) return;
    ChoicePool pool = std::move(*read);
    const auto nulls = std::erase(pool, nullptr);
    if (nulls > 0) engine::Log::Error("The choice content holds null choices; they are left out");
    // Assigned only after decoding and removing the nulls have succeeded, so a failure leaves the
    // previous state and not half a pool.
    choices_ = std::move(pool);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The choice content cannot be read: ") + e.what());
  }
}

// Houses 0 to 9 must play the story of the built-in table; a house that a missing story left
// empty is rebuilt once its story exists. Houses beyond the tenth stay as they are.
void DataManagerNEW::RepairHouses() {
  auto& houses = HousesSaveData::DataContainer().Houses();
  const std::size_t count = std::min(houses.size(), kHouses);
  for (std::size_t k = 0; k < count; ++k) {
    HouseData& house = houses[k];
    const int expected = MyConstants::DICT_RELATION_HOUSE_STORY().at(static_cast<int>(k));
    // A wrong story is replaced even when the expected one is not loaded, whereas the two tests
    // below need the story. With unreadable story content, a house that has the right id therefore
    // keeps its saved life.
    const bool wrongStory = house.storyID != expected;
    const bool storyKnown = dictStoryDatas_.contains(expected);
    const bool nowPlayable = house.localStoryData.storyID == -1 && storyKnown;
    // A record saved without its running state would open as a life of no turns.
    const bool noLife =
        !wrongStory && storyKnown &&
        (house.localStoryData.storyID != expected || house.localStoryData.totalTurn <= 0);
    if (wrongStory) {
      engine::Log::Warning("House " + std::to_string(k) + " has story " +
                           std::to_string(house.storyID) + " instead of story " +
                           std::to_string(expected) + "; it starts a fresh life");
    } else if (noLife) {
      engine::Log::Warning("House " + std::to_string(k) +
                           " was saved without the state of its life; it starts a fresh life");
    }
    if (wrongStory || nowPlayable || noLife) {
      // The whole record is replaced, so task flags and the retry counter of the old life go with
      // it.
      house = HousesSaveDataContainer::FreshHouse(static_cast<int>(k));
    } else {
      // A kept life comes from a file, so its numbers are brought into range before play uses
      // them.
      house.localStoryData.ClampToRanges();
      house.retryCounter = std::max(house.retryCounter, 0);
    }
  }
}

// A task saved as done whose star is missing (the process ended between the two saves) gets its
// star; its gems were stored before the star. True when a star was restored.
bool DataManagerNEW::RestoreMissingStars() {
  const auto& houses = HousesSaveData::DataContainer().Houses();
  auto& table = GameProggressSaveData::DataContainer().CompletedTaskAmount();
  bool restored = false;
  // The shortest of the three bounds both indexes, so a short house list or table is not read past
  // its end.
  const std::size_t count = std::min({houses.size(), table.size(), kHouses});
  for (std::size_t k = 0; k < count; ++k) {
    for (std::size_t task = 0; task < HouseData::kTaskCount; ++task) {
      // Works in one direction only: a done task with entry 0 becomes 1, while a star whose task
      // is not done stays, and a non-zero entry is left alone.
      if (houses[k].arrIsTaskCompletedNew[task] && table[k][task] == 0) {
        table[k][task] = 1;
        restored = true;
        engine::Log::Warning("Task " + std::to_string(task) + " of house " + std::to_string(k) +
                             " was done without its star; the star is restored");
      }
    }
  }
  return restored;
}

void DataManagerNEW::AttachDetails() {
  const auto& details = MyConstants::DICT_STORYDETAILS();
  const auto& characters = MyConstants::DICT_CHARACTERS();
  // Covers all houses, also those past the tenth. Both pointers are cleared first, so a house
  // without a match ends with null and not with the details of an earlier story.
  for (HouseData& house : HousesSaveData::DataContainer().Houses()) {
    house.storyDetails = nullptr;
    house.characterData = nullptr;
    auto found = details.find(house.storyID);
    if (found == details.end()) {
      engine::Log::Error("Story " + std::to_string(house.storyID) + " of house " +
                         std::to_string(house.houseIndex) + " has no built-in details");
      continue;
    }
    // The address of the table's own entry is kept, not a copy; the static table outlives the
    // houses.
    house.storyDetails = &found->second;
    if (auto character = characters.find(found->second.characterID);
        character != characters.end()) {
      house.characterData = &character->second;
    }
  }
}

void DataManagerNEW::SaveHouseData() {
  // Requests made before the load has finished are dropped, because writing then could replace the
  // stored file with containers that are still being filled.
  if (!initializedDatas_) return;
  housesDirty_ = true;
  if (!flushEachFrame_) FlushSaves();
}

void DataManagerNEW::SaveGameProgressData() {
  if (!initializedDatas_) return;
  progressDirty_ = true;
  if (!flushEachFrame_) FlushSaves();
}

void DataManagerNEW::FlushSaves() {
  // The flag is cleared before the save starts, so a change made afterwards marks it again for the
  // next flush. Houses are started ahead of progress: a done task without its star can be mended
  // by RestoreMissingStars, a star without its task cannot.
  if (std::exchange(housesDirty_, false)) Track(HousesSaveData::SaveAsync());
  if (std::exchange(progressDirty_, false)) Track(GameProggressSaveData::SaveAsync());
}

// Keeps the task so that WorkPending can report the save until it is done.
void DataManagerNEW::Track(async::Task<bool> save) {
  WorkPending();  // forgets the finished saves
  pendingSaves_.push_back(std::move(save));
}

// Tells the frame system whether file work is still open, and as a side effect drops finished
// saves from the list. Set flags count as work, and so does the time between the start of Init and
// its end, which covers the waits inside it.
bool DataManagerNEW::WorkPending() {
  std::erase_if(pendingSaves_, [](const async::Task<bool>& t) { return t.IsDone(); });
  // The work read ahead counts too: the process must not end under it.
  const auto running = [](const auto& task) { return task.Valid() && !task.IsDone(); };
  return housesDirty_ || progressDirty_ || !pendingSaves_.empty() ||
         (started_ && !initializedDatas_) || running(storiesAhead_) || running(choicesAhead_) ||
         running(cipherAhead_);
}

void DataManagerNEW::OnApplicationPause(bool paused) {
  engine::Log::Info(std::string("OnApplicationPause : ") + (paused ? "true" : "false"));
  if (AudioManager* audio = AudioManager::instance()) audio->MuteAll(paused);
  if (paused) {
    // Marks both files whether or not anything changed, then flushes directly, since no further
    // frame may come while the game is paused. Resuming only restores the sound.
    SaveHouseData();
    SaveGameProgressData();
    FlushSaves();
  }
}

// Writes what is already marked and adds nothing: changes made without a save request are not
// picked up here.
void DataManagerNEW::OnApplicationQuit() { FlushSaves(); }

// Either pointer may be null after AttachDetails; its parts are then written as "none".
std::string DataManagerNEW::TestGetHouseDetails(const HouseData& houseData) const {
  const StoryDetails* details = houseData.storyDetails;
  const CharacterData* character = houseData.characterData;
  std::string text = "StoryID: " + (details ? std::to_string(details->storyID) : "none") +
                     " CharacterID: " + (details ? std::to_string(details->characterID) : "none") +
                     " SuccessText: " + (details ? details->successText : "none") +
                     " CharacterName: " + (character ? character->characterName : "none");
  Tarvo::TarvoLibs::Utils::TarvoDebug::Log(text);
  return text;
}

int DataManagerNEW::Diamonds() {
  return Cached(diamonds_, "Diamonds", MyConstants::STARTGEMAMOUNT, [] {
    const int stored =
        PlayerPrefController::GetSafeInt(PlayerPrefKey::Diamonds, MyConstants::STARTGEMAMOUNT);
    // A stored -5 is read as 0 with a single warning, as the result is cached. The stored entry
    // itself stays until SetDiamonds writes.
    const int value = StoredCount(stored);
    if (value != stored) {
      engine::Log::Warning("The stored gem balance " + std::to_string(stored) +
                           " is out of range; it is read as " + std::to_string(value));
    }
    return value;
  });
}

void DataManagerNEW::SetDiamonds(int value) {
  value = StoredCount(value);
  // Storing comes before caching, so if it raises the cache keeps the old balance. The callbacks
  // run last and already see the new value through Diamonds().
  PlayerPrefController::SetSafeInt(PlayerPrefKey::Diamonds, value);
  diamonds_ = value;
  engine::Prefs::Save();
  OnDiamondsChanged.Invoke();
}

bool DataManagerNEW::AdsRemoved() {
  return Cached(adsRemoved_, "AdsRemoved", false,
                [] { return PlayerPrefController::GetSafeBool(PlayerPrefKey::AdsRemoved, false); });
}

// A paid entitlement: flushed before anything else happens.
void DataManagerNEW::SetAdsRemoved(bool value) {
  PlayerPrefController::SetSafeBool(PlayerPrefKey::AdsRemoved, value);
  adsRemoved_ = value;
  engine::Prefs::Save();
  // Withdrawing the entitlement is stored but triggers no event and brings back neither banner nor
  // offer button.
  if (!value) return;
  OnAdsRemoved.Invoke();
  // The ad and offer controllers may not exist in the current scene, so each is checked; the
  // stored value alone is enough for them to ask later.
  if (AdController* ads = AdController::instance()) ads->BannerHide();
  if (PopupAddRemoveController* offers = PopupAddRemoveController::instance()) {
    if (offers->offerButtonRemoveAds) offers->offerButtonRemoveAds->SetActive(false);
  }
}

int DataManagerNEW::LastSuccessFrameIndex() {
  // -1, the answer for an absent or unreadable entry, is outside the range of indexes; the value
  // is not clamped.
  return Cached(lastSuccessFrameIndex_, "LastSuccessFrameIndex", -1, [] {
    return PlayerPrefController::GetSafeInt(PlayerPrefKey::LastSuccessFrameIndex, -1);
  });
}

// Unlike the gem balance this is not flushed here; it reaches the disk with a later save of the
// preferences.
void DataManagerNEW::SetLastSuccessFrameIndex(int value) {
  PlayerPrefController::SetSafeInt(PlayerPrefKey::LastSuccessFrameIndex, value);
  lastSuccessFrameIndex_ = value;
}

// Read from the plain preferences each time, with no cache, so there is no second copy to keep in
// step.
int DataManagerNEW::FreeBooster(const char* key) {
  return StoredCount(engine::Prefs::GetInt(key, 0));
}

void DataManagerNEW::SetFreeBooster(const char* key, int value) {
  // The old count must be read before it is overwritten. Going from 3 to 4 is a grant and is
  // flushed at once; going from 4 to 3 waits for a later flush.
  const bool granted = value > engine::Prefs::GetInt(key, 0);
  // Stored as given; FreeBooster bounds it at reading, so a stored -1 answers 0.
  engine::Prefs::SetInt(key, value);
  if (granted) engine::Prefs::Save();
  OnFreeBoosterChanged.Invoke();
}

// The key texts in this group name entries on players' devices and must match between each getter
// and setter; a renamed key would read as 0 and lose the stored count.
int DataManagerNEW::FreeBoosterRefresh() { return FreeBooster("FreeBoosterAmountOfRefresh"); }
void DataManagerNEW::SetFreeBoosterRefresh(int value) {
  SetFreeBooster("FreeBoosterAmountOfRefresh", value);
}
int DataManagerNEW::FreeBoosterDiscard() { return FreeBooster("FreeBoosterAmountOfDiscard"); }
void DataManagerNEW::SetFreeBoosterDiscard(int value) {
  SetFreeBooster("FreeBoosterAmountOfDiscard", value);
}
int DataManagerNEW::FreeBoosterHealthPotion() {
  return FreeBooster("FreeBoosterAmountOfHealthPotion");
}
void DataManagerNEW::SetFreeBoosterHealthPotion(int value) {
  SetFreeBooster("FreeBoosterAmountOfHealthPotion", value);
}
int DataManagerNEW::FreeBoosterSkill() { return FreeBooster("FreeBoosterAmountOfSkill"); }
void DataManagerNEW::SetFreeBoosterSkill(int value) {
  SetFreeBooster("FreeBoosterAmountOfSkill", value);
}
int DataManagerNEW::FreeBoosterAddTurn() { return FreeBooster("FreeBoosterAmountOfAddTurn"); }
void DataManagerNEW::SetFreeBoosterAddTurn(int value) {
  SetFreeBooster("FreeBoosterAmountOfAddTurn", value);
}

int DataManagerNEW::TotalTurnCount() {
  return StoredCount(engine::Prefs::GetInt("totalTurnCount", 0));
}

// Flushed on each call, so the count survives a process that ends abruptly.
void DataManagerNEW::SetTotalTurnCount(int value) {
  engine::Prefs::SetInt("totalTurnCount", value);
  engine::Prefs::Save();
}

// Puts the shared state back to that of a process that has not loaded, so that Init can run again.
// Changes that are only marked are dropped, not written, so call FlushSaves first if they matter.
void DataManagerNEW::ResetProcessState() {
  started_ = false;
  initializedDatas_ = false;
  dictStoryDatas_.clear();
  choices_.reset();
  storiesAhead_ = {};
  choicesAhead_ = {};
  cipherAhead_ = {};
  diamonds_.reset();
  adsRemoved_.reset();
  lastSuccessFrameIndex_.reset();
  currentBackButtonTarget_.clear();
  // Forgets the running saves without waiting for them; WorkPending no longer reports them.
  pendingSaves_.clear();
  housesDirty_ = false;
  progressDirty_ = false;
  OnDiamondsChanged.Clear();
  OnAdsRemoved.Clear();
  OnFreeBoosterChanged.Clear();
  GameProggressSaveData::OnGameProggresDataChanged.Clear();
  // Replacing the containers ends the life of their records, so references to houses taken earlier
  // must not be used afterwards.
  GameProggressSaveData::DataContainer() = GameProggressSaveDataContainer();
  HousesSaveData::DataContainer() = HousesSaveDataContainer();
}

}  // namespace game

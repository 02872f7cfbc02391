// DataManagerNEW owns the game's data for the whole run: the story content and the general
// choice pool, the progress and houses save containers (loaded, grown and repaired at start-up,
// saved on request once ready and on pause), and the wallet and account flags kept in the
// preference store (gems, free boosters, the remove-ads flag, the last successful house, the
// total turn count) with their change events, plus the back-button stack of open popups.
// A single-instance behaviour whose object survives scene changes; its state is process-wide
// and main-thread only (the events may be subscribed from any thread).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/Task.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "foundation/SingletonBehaviour.h"
#include "story/content/ChoiceData.h"
#include "story/content/StoryData.h"
#include "story/data/CallbackList.h"
#include "story/data/HouseData.h"

namespace engine {
class FrameSystem;
class PendingWorkSystem;
}  // namespace engine

namespace game {

class DataManagerNEW : public Tarvo::TarvoLibs::Utils::SingletonBehaviour<DataManagerNEW> {
 public:
  using ChoicePool = std::vector<std::shared_ptr<ChoiceData>>;

  DataManagerNEW();
  ~DataManagerNEW() override;

  // --- content and saving
  // True once the start-up is complete; never false again.
  static bool InitializedDatas() { return initializedDatas_; }
  // Every story of the content by its id.
  static std::map<int, StoryData>& DictStoryDatas() { return dictStoryDatas_; }
  // The general choice pool in file order; none until read, or when it could not be.
  static std::optional<ChoicePool>& Choices() { return choices_; }
  static std::string curStoriesFileName();
  static std::string curChoicesFileName();
  // Starts reading and decoding the stories and the choices, and fetching the cipher of the saves,
  // on workers, for the start-up to take (main thread, with the engine up). Until they are done,
  // they count as work pending.
  static void ReadAhead();

  // Mark the container for saving without waiting for it; nothing before the start-up is done.
  // The marks of a frame become one save at its end (at once when no manager runs frames).
  static void SaveHouseData();
  static void SaveGameProgressData();
  // Hands the marked containers' saves to the worker now (pause, quit, the end of a run).
  static void FlushSaves();
  // Whether the start-up, the work read ahead, or a save marked or started by these, is still
  // running.
  static bool WorkPending();

  // A diagnostic text of the house's built-in details.
  std::string TestGetHouseDetails(const HouseData& houseData) const;

  // Called once when the start-up is done. Check InitializedDatas first: added later, it is not
  // called.
  CallbackList OnDataManagerIsReady;

  // --- wallet and flags (defaults: 50 gems, ads not removed, no successful house, zeros)
  // Stored gems and counts are read within 0 and this, and gems are stored within it: any price
  // or reward added to them afterwards stays within an int.
  static constexpr int kMaxStoredCount = 1'000'000'000;
  static int Diamonds();
  // Stores (within 0 and kMaxStoredCount), flushes the preference store and raises
  // OnDiamondsChanged.
  static void SetDiamonds(int value);
  static bool AdsRemoved();
  // Stores and flushes; true then raises OnAdsRemoved and hides the banner and the offer button.
  static void SetAdsRemoved(bool value);
  static int LastSuccessFrameIndex();
  // Stores only: the preference store is flushed on pause and on quit.
  static void SetLastSuccessFrameIndex(int value);
  // Each write stores the count and raises OnFreeBoosterChanged; a raised count is also flushed.
  static int FreeBoosterRefresh();
  static void SetFreeBoosterRefresh(int value);
  static int FreeBoosterDiscard();
  static void SetFreeBoosterDiscard(int value);
  static int FreeBoosterHealthPotion();
  static void SetFreeBoosterHealthPotion(int value);
  static int FreeBoosterSkill();
  static void SetFreeBoosterSkill(int value);
  static int FreeBoosterAddTurn();
  static void SetFreeBoosterAddTurn(int value);
  static int TotalTurnCount();
  // Stores and flushes.
  static void SetTotalTurnCount(int value);

  // The open popups, the most recently opened at the back (the top of the stack).
  static std::vector<engine::Ref<engine::SceneObject>>& CurrentBackButtonTarget() {
    return currentBackButtonTarget_;
  }

  static inline CallbackList OnDiamondsChanged;
  static inline CallbackList OnAdsRemoved;
  static inline CallbackList OnFreeBoosterChanged;

  // Back to the state of a fresh process (content, containers, caches, events), for tests and
  // benchmarks that start the data more than once in one process. Between frames only.
  static void ResetProcessState();

 protected:
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  // The start-up: content, progress, houses, repair, attach, choices, ready.
  static async::Task<void> Init(engine::Ref<DataManagerNEW> self);
  static void LoadStories();
  static void LoadChoices();
  static void RepairHouses();
  static bool RestoreMissingStars();
  static void AttachDetails();
  static void Track(async::Task<bool> save);

  static int FreeBooster(const char* key);
  static void SetFreeBooster(const char* key, int value);

  static inline bool started_ = false;
  static inline bool initializedDatas_ = false;
  static inline std::map<int, StoryData> dictStoryDatas_;
  static inline std::optional<ChoicePool> choices_;
  using Stories = std::vector<std::optional<StoryData>>;
  static inline async::Task<std::optional<Stories>> storiesAhead_;
  static inline async::Task<std::optional<ChoicePool>> choicesAhead_;
  static inline async::Task<void> cipherAhead_;
  static inline std::optional<int> diamonds_;
  static inline std::optional<bool> adsRemoved_;
  static inline std::optional<int> lastSuccessFrameIndex_;
  static inline std::vector<engine::Ref<engine::SceneObject>> currentBackButtonTarget_;
  static inline std::vector<async::Task<bool>> pendingSaves_;
  static inline bool housesDirty_ = false;
  static inline bool progressDirty_ = false;
  // Set while a manager's end-of-frame flush is registered with the engine.
  static inline bool flushEachFrame_ = false;
  // Tells the headless driver's until-idle that the start-up or a save still runs.
  std::unique_ptr<engine::PendingWorkSystem> dataWork_;
  // Hands the frame's marked saves to the worker once the frame's steps are over.
  std::unique_ptr<engine::FrameSystem> saveAtFrameEnd_;
};

}  // namespace game

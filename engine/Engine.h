// Engine runs the game's scene objects and behaviours frame by frame. One engine exists at a time
// (Engine::Current()); it owns the root objects, the frame clock, the scenes, routines, delayed
// calls, input, the preference store, the resources, the application facts, the clocks and its
// extensions (the tweens, the UI, the audio, the documents: see Extension). Main thread only,
// except that any thread may post to async::MainThreadQueue::Instance().
//
// A frame (Frame) runs these phases, in this order:
//   1. input: queued taps go to their handler, a queued back press becomes "down this frame";
//   2. the main-thread queue: continuations posted by any thread (async::MainThreadQueue);
//   3. fixed steps: once per fixed step the scaled time covered, routines waiting for one resume;
//   4. frame steps: Start for behaviours that have not started, then Update of every started,
//      enabled behaviour on an active object, in creation order;
//   5. routines: those whose wait is over resume, then delayed calls that are due run;
//   6. tweens (the FramePhase::Tweens systems: TweenRunner, which also runs label typewriters);
//   7. late steps: LateUpdate, in creation order;
//   8. deferred destruction (Destroy takes effect here), then a requested scene change, then a
//      requested quit;
//   9. render (the FramePhase::Render systems: the UI's layout pass, the audio's voices); the
//      window draws after the frame.
// Every call into game code is a callback boundary: an exception is logged and the frame goes on.
// Before phase 1 the clocks move on by the frame's real duration (times the time scale for
// scaled time); the wall clock and the task clock follow when they are virtual.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "async/Clock.h"
#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/DelayedCalls.h"
#include "engine/FrameClock.h"
#include "engine/FrameSystem.h"
#include "engine/Input.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/WallClock.h"

namespace engine {

class FileSystem;

struct EngineOptions {
  // Where the preference file lives; empty keeps the preferences in memory.
  std::string dataDir;
  std::string resourceRoot;
  // None: the real file system.
  FileSystem* files = nullptr;
  // The headless driver's run: the wall clock and the task clock follow the frames.
  bool virtualTime = false;
  ApplicationFacts facts;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  // Destroys every object (disable and destroy steps run) without the quit steps.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool Exists();

  // Runs one frame that took `realSeconds` (see the phases above). Does nothing after a quit.
  void Frame(double realSeconds);
  bool InFrame() const { return inFrame_; }

  // --- objects
  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
  // By the names from a root joined by "/", active or not; none when missing.
  SceneObject* FindByPath(std::string_view path) const;
  // The first active object with this name, depth-first from the roots.
  SceneObject* FindActiveByName(std::string_view name) const;
  // Every component of type T, in tree order.
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = true) const;

  // Takes effect at the end of the frame (at once between frames): the disable and destroy steps
  // run, routines end, and every Ref to it turns none. Until then it stays live.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);

  // While one lives, new behaviours wait; when the outermost ends, every waiting behaviour on an
  // active object wakes (Awake, then OnEnable) in creation order. Scene and template loading
  // builds whole trees this way, so each creation step sees the finished tree.
  class BuildScope {
   public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
  };

  // --- the engine's parts
  FrameClock& Clock() { return clock_; }
  SceneManager& Scenes() { return scenes_; }
  RoutineScheduler& Routines() { return routines_; }
  DelayedCalls& Delayed() { return delayed_; }
  Input& GetInput() { return input_; }
  PreferenceStore& Preferences() { return prefs_; }
  // The game's save of the preferences: inside a frame the requests of the frame become one
  // write, handed to a worker at the frame's end (pause and quit save at once); between frames
  // it saves at once. False only when a save made at once failed.
  bool SavePreferences();
  // Writes the preferences now, also inside a frame, for a choice that must outlive a crash
  // right after it (the player's privacy choice). False when the write failed.
  bool SavePreferencesNow();
  Resources& GetResources() { return resources_; }
  FileSystem& Files() { return files_; }
  ApplicationFacts& Facts() { return facts_; }
  WallClock& Wall() { return wall_; }
  // The clock for async delays of game code: virtual with the frames in the headless driver,
  // real otherwise.
  async::Clock& TaskClock();
  std::vector<std::string>& OpenedUrls() { return openedUrls_; }

  void AddSystem(FramePhase phase, FrameSystem& system);
  void RemoveSystem(FrameSystem& system);

  // The engine's part of type T (the tweens, the UI, the audio), made as T(Engine&) on first use
  // and destroyed with the engine, after its objects, in the reverse order of making.
  template <class T>
  T& Extension();

  // Runs OnApplicationPause on every woken behaviour of an active object, then saves the
  // preferences when pausing.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }
  // The quit happens at the end of the frame (at once between frames): OnApplicationQuit on every
  // woken behaviour of an active object, the preferences saved, every object destroyed.
  void RequestQuit();
  bool QuitRequested() const { return quitRequested_; }
  bool HasQuit() const { return hasQuit_; }

  // Work still waiting: behaviours to start, routines (not those waiting in the background),
  // delayed calls, queued input, main-thread actions, systems' work.
  size_t PendingWork() const;

 private:
  friend class SceneObject;
  friend class SceneManager;
  friend class Behaviour;
  friend void detail::ComponentAdded(Component&);

  void AdoptRoot(std::unique_ptr<SceneObject> object);
  void RegisterComponent(Component& component);
  // Awake then OnEnable, as the behaviour's state asks; queued while a BuildScope lives.
  void Wake(Behaviour& b);
  void Disable(Behaviour& b);
  void EnabledChanged(Behaviour& b);
  // Recomputes the effective active flags below `object` and runs the steps that follow.
  void RefreshActive(SceneObject& object);
  void EndBuild();

  void RunStarts();
  void RunUpdates(bool late);
  void ProcessDestruction();
  void DestroyNow(Object& target);
  void Release(SceneObject& object);
  void Release(Component& component);
  void CompactBehaviours();
  void ChangeScene(size_t index);
  void DestroyRoots(bool survivorsToo);
  void Quit();
  // Calls `call` on every woken behaviour of an active object, in creation order.
  void ForEachAwakeBehaviour(const char* step, const std::function<void(Behaviour&)>& call);
  void StepSystems(FramePhase phase);

  static Engine* current_;

  FileSystem& files_;
  FrameClock clock_;
  SceneManager scenes_{*this};
  RoutineScheduler routines_{clock_};
  DelayedCalls delayed_{clock_};
  Input input_;
  PreferenceStore prefs_;
  bool prefsSaveRequested_ = false;
  Resources resources_;
  ApplicationFacts facts_;
  WallClock wall_;
  std::unique_ptr<async::ManualClock> virtualTaskClock_;
  std::vector<std::string> openedUrls_;

  std::vector<std::unique_ptr<SceneObject>> roots_;
  // Every behaviour in creation order (null where destroyed), with whether its type may still
  // have a frame step and a late step.
  struct Stepping {
    Behaviour* behaviour;
    bool update = true, lateUpdate = true;
  };
  // Marks the behaviour's slot again after it started, was enabled or was disabled.
  void SyncStepping(const Behaviour& b);
  // Sets the slot's bits from whether its behaviour has started, is enabled and has the step.
  void MarkStepping(size_t slot);
  // The first place from `from` on whose behaviour may take the (late) step; the list's size
  // when none.
  size_t NextStepping(size_t from, bool late) const;
  std::vector<Stepping> behaviours_;
  // Bit i of the first (frame steps) and the second (late steps): behaviours_[i] is live and
  // may take that step, so a frame visits only those among the many that never step.
  std::array<std::vector<uint64_t>, 2> stepBits_;
  bool behavioursHaveGaps_ = false;
  std::vector<Ref<Behaviour>> toStart_;
  std::vector<Ref<Object>> toDestroy_;
  int buildDepth_ = 0;
  std::vector<SceneObject*> activeChanges_;  // RefreshActive's, nested calls after their callers
  std::vector<Ref<Behaviour>> toWake_;
  std::vector<std::pair<FramePhase, FrameSystem*>> systems_;
  std::vector<std::pair<const std::type_info*, std::shared_ptr<void>>> extensions_;

  bool inFrame_ = false;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool hasQuit_ = false;
  bool firstSceneLoaded_ = false;
};

template <class T>
std::vector<T*> Engine::FindAll(bool includeInactive) const {
  std::vector<T*> found;
  for (auto& root : roots_) {
    auto part = root->GetComponentsInChildren<T>(includeInactive);
    found.insert(found.end(), part.begin(), part.end());
  }
  return found;
}

template <class T>
T& Engine::Extension() {
  // Asked for thousands of times in a build: the type's own record is found without comparing
  // names, which only a type met through another record of it needs.
  for (auto& [type, part] : extensions_) {
    if (type == &typeid(T)) return *static_cast<T*>(part.get());
  }
  for (auto& [type, part] : extensions_) {
    if (*type == typeid(T)) return *static_cast<T*>(part.get());
  }
  auto part = std::make_shared<T>(*this);
  T& result = *part;
  extensions_.emplace_back(&typeid(T), std::move(part));
  return result;
}

// Shorthands for Engine::Current().Destroy.
void Destroy(SceneObject& object);
void Destroy(Component& component);

}  // namespace engine

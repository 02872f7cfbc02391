/*
 * Runs the game frame by frame and keeps the objects, routines, delayed calls and scenes that the
 * frames work on. Frame moves the clocks, drains finished tasks and runs starts, updates and
 * tweens; destruction, scene changes and quitting asked for meanwhile wait until those walks are
 * over. Behaviours stand in a creation-ordered list, and two bit sets mark which slots take an
 * Update or a LateUpdate. A behaviour's slot number must match its list position, so changes to
 * the list and the bits go together.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "async/MainThreadQueue.h"
#include "engine/CallbackBoundary.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace engine {

Engine* Engine::current_ = nullptr;

namespace {

std::string StepName(const char* step, const Behaviour& b) {
  return std::string(step) + " of '" + b.OwnerPath() + "' (" + b.TypeName() + ")";
}

template <class F>
void ForEachBehaviourOf(SceneObject& o, F&& f) {
  // By index, with the count read again each time, because a step run by `f` may add components to
  // this object.
  for (size_t i = 0; i < o.ComponentCount(); ++i) {
    if (Behaviour* b = o.ComponentAt(i).AsBehaviour()) f(*b);
  }
}

}  // namespace

namespace detail {
void ComponentAdded(Component& component) { Engine::Current().RegisterComponent(component); }
}  // namespace detail

Engine::Engine(EngineOptions options)
    : files_(options.files ? *options.files : FileSystem::Real()),
      prefs_(files_, options.dataDir.empty() ? "" : options.dataDir + "/preferences.json"),
      resources_(files_, options.resourceRoot),
      facts_(std::move(options.facts)),
      wall_(options.virtualTime) {
  if (current_) throw std::logic_error("an engine is already running");
  current_ = this;
  if (options.virtualTime) virtualTaskClock_ = std::make_unique<async::ManualClock>();
  // The data directory serves as the data path unless the facts already name one.
  if (facts_.dataPath.empty()) facts_.dataPath = options.dataDir;
  auto& queue = async::MainThreadQueue::Instance();
  queue.BindToCurrentThread();
  queue.SetErrorHandler([](const std::string& message) { Log::Error(message); });
  prefs_.Load();
}

Engine::~Engine() {
  // Objects go first, while Current() still answers, because their last steps may call back into
  // the engine. The extensions follow, from the back of their list.
  DestroyRoots(true);
  while (!extensions_.empty()) extensions_.pop_back();
  async::MainThreadQueue::Instance().SetErrorHandler(nullptr);
  current_ = nullptr;
}

Engine& Engine::Current() {
  if (!current_) throw std::logic_error("no engine is running");
  return *current_;
}

bool Engine::Exists() { return current_ != nullptr; }

async::Clock& Engine::TaskClock() {
  return virtualTaskClock_ ? static_cast<async::Clock&>(*virtualTaskClock_) : async::Clock::Real();
}

// ---------------------------------------------------------------- frame

void Engine::Frame(double realSeconds) {
  if (hasQuit_) return;
  inFrame_ = true;
  clock_.BeginFrame(realSeconds);
  wall_.Advance(clock_.UnscaledDeltaTime());
  if (virtualTaskClock_) {
    // The step is the difference to the rounded total time, not a rounded frame time, so rounding
    // errors do not add up over many frames.
    auto now = std::chrono::round<async::Clock::Duration>(
        std::chrono::duration<double>(clock_.UnscaledTime()));
    auto by = now - virtualTaskClock_->Now();
    CallGuarded([&] { virtualTaskClock_->Advance(by); }, [] { return std::string("A timer"); });
  }

  input_.BeginFrame();
  {
    // Drained tasks count as game code, so InCallback() is true for them as it is for behaviour
    // steps.
    CallbackScope scope;
    async::MainThreadQueue::Instance().Drain();
  }
  for (int i = 0; i < clock_.FixedStepsThisFrame(); ++i) routines_.ResumeFixedStep();
  RunStarts();
  RunUpdates(false);
  routines_.ResumeFrame();
  delayed_.Run();
  StepSystems(FramePhase::Tweens);
  RunUpdates(true);

  // What was destroyed during the frame goes before the scene changes. The loop below also serves
  // a scene requested while another one was loading, still within this frame.
  ProcessDestruction();
  while (auto request = scenes_.TakeRequest()) ChangeScene(*request);
  // After the scene change, so a scene requested in the same frame as the quit is still built and
  // then destroyed with the rest.
  if (quitRequested_) Quit();
  // The request is cleared either way, but after a quit no worker save is needed, as Quit has
  // saved already.
  if (std::exchange(prefsSaveRequested_, false) && !hasQuit_) prefs_.SaveOnWorker();
  CompactBehaviours();
  if (!hasQuit_) StepSystems(FramePhase::Render);
  inFrame_ = false;
}

void Engine::StepSystems(FramePhase phase) {
  for (size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i].first != phase) continue;
    // The pointer is copied and the walk goes by index because a step may add a system, which can
    // move the vector's storage.
    FrameSystem* system = systems_[i].second;
    CallGuarded([&] { system->Step(); }, [] { return std::string("A frame system's step"); });
  }
}

void Engine::RunStarts() {
  // A Start that activates other behaviours appends them to this list, so they start in the same
  // pass.
  for (size_t i = 0; i < toStart_.size(); ++i) {
    Behaviour* b = toStart_[i].Get();
    if (!b) continue;
    // Cleared before the test below, so a behaviour disabled before its first frame drops out here
    // and is listed again when it is next enabled.
    b->startQueued_ = false;
    if (b->started_ || !b->enabledCalled_) continue;
    // Set before the call, so being disabled and enabled again inside Start does not list it a
    // second time.
    b->started_ = true;
    SyncStepping(*b);
    CallGuarded([&] { b->Start(); }, [&] { return StepName("Start", *b); });
  }
  toStart_.clear();
}

void Engine::RunUpdates(bool late) {
  // Behaviours made during the walk join it; the list is only compacted at the end of the frame.
  for (size_t i = NextStepping(0, late); i < behaviours_.size(); i = NextStepping(i + 1, late)) {
    // Never null here: Release empties a slot and clears its bits together.
    Behaviour* b = behaviours_[i].behaviour;
    if (!b->started_ || !b->enabledCalled_) continue;
    if (late) {
      CallGuarded([&] { b->LateUpdate(); }, [&] { return StepName("LateUpdate", *b); });
    } else {
      CallGuarded([&] { b->Update(); }, [&] { return StepName("Update", *b); });
    }
    // The base step tells that the type has none: it is not visited again.
    if (!(late ? b->hasLateUpdate_ : b->hasUpdate_)) {
      (late ? behaviours_[i].lateUpdate : behaviours_[i].update) = false;
      MarkStepping(i);
    }
  }
}

void Engine::MarkStepping(size_t slot) {
  const Stepping& s = behaviours_[slot];
  const bool live = s.behaviour && s.behaviour->started_ && s.behaviour->enabledCalled_;
  // Slot 70, for example, is bit 6 of word 1.
  const uint64_t bit = uint64_t{1} << (slot % 64);
  for (bool late : {false, true}) {
    uint64_t& word = stepBits_[late][slot / 64];
    word = live && (late ? s.lateUpdate : s.update) ? word | bit : word & ~bit;
  }
}

// Finds the first marked slot at or after `from`, skipping 64 slots at a time where a word is
// zero. Without one it returns the list's size, which ends the loop in RunUpdates.
size_t Engine::NextStepping(size_t from, bool late) const {
  const std::vector<uint64_t>& words = stepBits_[late];
  for (size_t w = from / 64; w < words.size(); ++w) {
    uint64_t bits = words[w];
    // Hides the slots before `from` in the first word: from 70, bits 0 to 5 of word 1 are masked,
    // and a next set bit 9 gives slot 73.
    if (w == from / 64) bits &= ~uint64_t{0} << (from % 64);
    if (bits) return w * 64 + static_cast<size_t>(std::countr_zero(bits));
  }
  return behaviours_.size();
}

void Engine::AddSystem(FramePhase phase, FrameSystem& system) {
  // Only the address is kept, so a system must be removed before it is destroyed. Systems of one
  // phase step in the order they were added.
  systems_.emplace_back(phase, &system);
}

void Engine::RemoveSystem(FrameSystem& system) {
  std::erase_if(systems_, [&](auto& entry) { return entry.second == &system; });
}

size_t Engine::PendingWork() const {
  size_t work = routines_.Busy() + delayed_.Pending() + input_.Pending() +
                async::MainThreadQueue::Instance().Pending() + toDestroy_.size();
  // A behaviour still to start, as after a scene has loaded, has its first steps ahead.
  for (const auto& b : toStart_) work += b && !b->started_ && b->enabledCalled_;
  for (auto& [phase, system] : systems_) work += system->PendingWork();
  // The write itself is not waited for: a save at once (pause, quit) lets it finish first.
  if (prefsSaveRequested_) ++work;
  return work;
}

// ---------------------------------------------------------------- objects and lifecycle

SceneObject* Engine::FindByPath(std::string_view path) const {
  // For "Menu/Panel/Title" the root "Menu" is asked for "Panel/Title"; if it has none, the next
  // root of the same name is tried.
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& root : roots_) {
    if (root->Name() != first) continue;
    if (slash == std::string_view::npos) return root.get();
    if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

SceneObject* Engine::FindActiveByName(std::string_view name) const {
  SceneObject* found = nullptr;
  for (auto& root : roots_) {
    root->ForEachInTree(
        [&](SceneObject& o) {
          // The walk cannot be ended from here, so testing `found` keeps the first match.
          if (!found && o.Name() == name) found = &o;
        },
        false);
    if (found) break;
  }
  return found;
}

void Engine::AdoptRoot(std::unique_ptr<SceneObject> object) { roots_.push_back(std::move(object)); }

void Engine::RegisterComponent(Component& component) {
  Behaviour* b = component.AsBehaviour();
  if (!b) return;
  b->slot_ = behaviours_.size();
  behaviours_.push_back({b, b->hasUpdate_, b->hasLateUpdate_});
  // One word covers 64 slots; slot 128 is the first to need a third.
  if (stepBits_[0].size() <= b->slot_ / 64) {
    for (auto& words : stepBits_) words.resize(b->slot_ / 64 + 1, 0);
  }
  // Not started, it takes no step: the marking clears what an earlier one left in the slot.
  MarkStepping(b->slot_);
  // On an inactive object nothing runs yet: RefreshActive wakes the behaviour when the object
  // becomes active.
  if (b->Owner().ActiveInHierarchy()) Wake(*b);
}

void Engine::Wake(Behaviour& b) {
  // While a build is open, waking is put off until EndBuild, so an Awake finds the whole tree in
  // place.
  if (buildDepth_ > 0) {
    toWake_.emplace_back(b);
    return;
  }
  // Checked again because the object may have been deactivated while this behaviour waited for the
  // build to end.
  if (!b.Owner().ActiveInHierarchy()) return;
  if (!b.awoken_) {
    // Set before the call, so an Awake that leads back here does not run twice.
    b.awoken_ = true;
    CallGuarded([&] { b.Awake(); }, [&] { return StepName("Awake", b); });
  }
  // Read afresh after Awake, which may have disabled the behaviour, deactivated its object or
  // caused OnEnable to run already.
  if (b.enabled_ && !b.enabledCalled_ && b.Owner().ActiveInHierarchy()) {
    // Set before OnEnable runs, so a behaviour that disables itself inside that step still gets
    // its OnDisable.
    b.enabledCalled_ = true;
    SyncStepping(b);
    // Once on the list is enough: a popup hidden and shown again before its first frame
    // starts where it was first listed.
    if (!b.started_ && !std::exchange(b.startQueued_, true)) toStart_.emplace_back(b);
    CallGuarded([&] { b.OnEnable(); }, [&] { return StepName("OnEnable", b); });
  }
}

void Engine::SyncStepping(const Behaviour& b) {
  // Only a started behaviour ever has its bits set, so one not started has none to change: a
  // popup built, hidden and shown again before its first frame marks nothing.
  if (!b.started_) return;
  // A behaviour may change its state before the engine has listed it (in its constructor).
  if (b.slot_ >= behaviours_.size() || behaviours_[b.slot_].behaviour != &b) return;
  MarkStepping(b.slot_);
}

void Engine::Disable(Behaviour& b) {
  // Pairs the steps: OnDisable runs only after an OnEnable, and once for each.
  if (!b.enabledCalled_) return;
  b.enabledCalled_ = false;
  // Clears the step bits at once, so an update walk in progress no longer visits this behaviour.
  SyncStepping(b);
  CallGuarded([&] { b.OnDisable(); }, [&] { return StepName("OnDisable", b); });
}

void Engine::EnabledChanged(Behaviour& b) {
  if (b.enabled_) {
    if (b.Owner().ActiveInHierarchy()) Wake(b);
  } else {
    Disable(b);
  }
}

void Engine::RefreshActive(SceneObject& object) {
  // The objects whose flag changed go on one list shared by nested calls (a step run here may
  // activate others): each call works on its own range and leaves the list as it found it.
  const size_t from = activeChanges_.size();
  // All flags of the tree are settled before any step runs, so a step sees the final state of
  // parents and children alike.
  auto update = [&](auto& self, SceneObject& o, bool parentActive) -> void {
    bool now = parentActive && o.activeSelf_;
    // An unchanged flag means the subtree below is already right: a child switched off itself
    // stays inactive when its parent turns active, and nothing beneath it is visited.
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    activeChanges_.push_back(&o);
    for (auto& child : o.children_) self(self, *child, now);
  };
  update(update, object, object.parent_ ? object.parent_->activeInHierarchy_ : true);
  const size_t to = activeChanges_.size();
  // All of one call's changes go the same way: the flag of `object` decides them.
  if (!object.activeInHierarchy_) {
    for (size_t i = from; i < to; ++i) {
      ForEachBehaviourOf(*activeChanges_[i], [&](Behaviour& b) {
        Disable(b);
        // Called for behaviours that were already disabled too, since disabling alone leaves their
        // routines running.
        routines_.StopAll(b);
      });
    }
  } else {
    for (size_t i = from; i < to; ++i) {
      ForEachBehaviourOf(*activeChanges_[i], [&](Behaviour& b) { Wake(b); });
    }
  }
  activeChanges_.resize(from);
}

Engine::BuildScope::BuildScope() { ++Engine::Current().buildDepth_; }

Engine::BuildScope::~BuildScope() {
  Engine& e = Engine::Current();
  // Scopes nest, and only the outermost ends the build. The depth is zero by then, so Wake runs
  // the steps instead of queueing them again.
  if (--e.buildDepth_ == 0) e.EndBuild();
}

void Engine::EndBuild() {
  std::vector<Ref<Behaviour>> waiting;
  // Taken out first, because a step run below may open a build of its own, which fills and empties
  // toWake_.
  waiting.swap(toWake_);
  // Most of them are listed to start: room for all at once, still growing by doubling.
  if (const size_t need = toStart_.size() + waiting.size(); need > toStart_.capacity()) {
    // With 10 listed, 30 waiting and room for 32, 40 are needed and 64 are reserved.
    toStart_.reserve(std::max(need, 2 * toStart_.capacity()));
  }
  for (auto& ref : waiting) {
    if (Behaviour* b = ref.Get()) Wake(*b);
  }
  // The list's room serves the next build (builds inside these steps have ended by now).
  waiting.clear();
  if (toWake_.empty()) toWake_.swap(waiting);
}

// ---------------------------------------------------------------- destruction

void Engine::Destroy(SceneObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  toDestroy_.emplace_back(object);
  // Outside a frame and outside callbacks the object is gone when this returns, so the caller's
  // reference must not be used afterwards.
  if (!inFrame_ && !InCallback()) ProcessDestruction();
}

void Engine::Destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  toDestroy_.emplace_back(component);
  if (!inFrame_ && !InCallback()) ProcessDestruction();
}

void Engine::ProcessDestruction() {
  // Steps run during destruction may destroy further objects; these form the next batch.
  while (!toDestroy_.empty()) {
    auto batch = std::move(toDestroy_);
    toDestroy_.clear();
    for (auto& ref : batch) {
      // Empty when the target already went with its parent, or its owner, earlier on.
      if (Object* target = ref.Get()) DestroyNow(*target);
    }
  }
}

void Engine::DestroyNow(Object& target) {
  std::vector<Behaviour*> dying;
  auto* object = dynamic_cast<SceneObject*>(&target);
  if (object) {
    object->ForEachInTree(
        [&](SceneObject& o) { ForEachBehaviourOf(o, [&](Behaviour& b) { dying.push_back(&b); }); });
  } else if (auto* b = dynamic_cast<Behaviour*>(&target)) {
    dying.push_back(b);
  }
  // Separate passes over the whole tree: each OnDisable first, then routines and delayed calls
  // end, then OnDestroy. No object is freed until all have run, so these steps can still reach one
  // another.
  for (Behaviour* b : dying) Disable(*b);
  for (Behaviour* b : dying) {
    routines_.StopAll(*b);
    delayed_.Cancel(*b, std::nullopt);
  }
  for (Behaviour* b : dying) {
    if (b->awoken_) CallGuarded([&] { b->OnDestroy(); }, [&] { return StepName("OnDestroy", *b); });
  }
  if (object) {
    Release(*object);
  } else {
    Release(static_cast<Component&>(target));
  }
}

void Engine::Release(SceneObject& object) {
  object.ForEachInTree([&](SceneObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
      if (Behaviour* b = o.components_[i]->AsBehaviour()) {
        // Stopped once more, because an OnDestroy step may have started a routine.
        routines_.StopAll(*b);
        // Emptied rather than erased, so the other slot numbers stay right until CompactBehaviours
        // renumbers them in one go.
        behaviours_[b->slot_] = {nullptr, false, false};
        MarkStepping(b->slot_);
        behavioursHaveGaps_ = true;
      }
    }
  });
  auto& siblings = object.Siblings();
  auto it =
      std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &object; });
  // Taken out of the list before it is destroyed, so the list holds no entry for it while its
  // destructors run.
  std::unique_ptr<SceneObject> owned = std::move(*it);
  siblings.erase(it);
  owned.reset();
}

void Engine::Release(Component& component) {
  if (Behaviour* b = component.AsBehaviour()) {
    routines_.StopAll(*b);
    behaviours_[b->slot_] = {nullptr, false, false};
    MarkStepping(b->slot_);
    behavioursHaveGaps_ = true;
  }
  auto& list = component.Owner().components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &component; });
  // Keeps the component alive to the end of the function, as its Owner() is still read after the
  // list entry is erased.
  std::unique_ptr<Component> owned = std::move(*it);
  list.erase(it);
  component.Owner().ComponentsChanged();
  owned.reset();
}

void Engine::CompactBehaviours() {
  if (!behavioursHaveGaps_) return;
  std::erase_if(behaviours_, [](const Stepping& s) { return !s.behaviour; });
  // All bits are cleared first because marking covers only the shortened list: when slot 2 moves
  // to 1, its old bit would otherwise stay set past the end.
  for (auto& words : stepBits_) words.assign(words.size(), 0);
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    behaviours_[i].behaviour->slot_ = i;
    MarkStepping(i);
  }
  behavioursHaveGaps_ = false;
}

// ---------------------------------------------------------------- scenes, pause, quit

void Engine::DestroyRoots(bool survivorsToo) {
  std::vector<SceneObject*> roots;
  for (auto& root : roots_) {
    if (survivorsToo || !root->survives_) roots.push_back(root.get());
  }
  for (SceneObject* root : roots) {
    // Already queued by an earlier Destroy; the call below handles it with the others.
    if (root->destroyPending_) continue;
    root->destroyPending_ = true;
    toDestroy_.emplace_back(*root);
  }
  // Runs at once even inside a frame, unlike Destroy, because the callers need the roots gone
  // before they continue.
  ProcessDestruction();
}

void Engine::ChangeScene(size_t index) {
  DestroyRoots(false);
  {
    // Spans the whole build, so the first Awake runs when the scene is complete; the scope closes
    // before the scene is reported as loaded.
    BuildScope scope;
    CallGuarded([&] { scenes_.scenes_[index].build(); },
                [&] { return "Building the scene " + scenes_.scenes_[index].name; });
  }
  // Reached after a failed build as well: the error is logged and the objects made up to then
  // stay.
  scenes_.Loaded(index);
  // Removes what the scene's first steps destroyed, so the first-load hooks do not meet it.
  ProcessDestruction();
  if (!firstSceneLoaded_) {
    firstSceneLoaded_ = true;
    for (auto& hook : SceneManager::FirstLoadHooks()) {
      CallGuarded(hook, [] { return std::string("A first-scene hook"); });
    }
    ProcessDestruction();
  }
  CompactBehaviours();
}

void Engine::ForEachAwakeBehaviour(const char* step, const std::function<void(Behaviour&)>& call) {
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i].behaviour;
    // A disabled behaviour still gets these calls, unlike Update: having woken on an active object
    // is enough.
    if (!b || !b->awoken_ || !b->Owner().ActiveInHierarchy()) continue;
    CallGuarded([&] { call(*b); }, [&] { return StepName(step, *b); });
  }
}

void Engine::SetPaused(bool paused) {
  paused_ = paused;
  ForEachAwakeBehaviour("OnApplicationPause", [&](Behaviour& b) { b.OnApplicationPause(paused); });
  // Saved after the steps, so what they wrote to the preferences is included.
  if (paused) prefs_.Save();
}

bool Engine::SavePreferences() {
  if (!inFrame_) return prefs_.Save();
  // Several requests in one frame become a single save at its end. The true returned here says the
  // request was taken, not that the file was written.
  prefsSaveRequested_ = true;
  return true;
}

bool Engine::SavePreferencesNow() { return prefs_.Save(); }

void Engine::RequestQuit() {
  quitRequested_ = true;
  if (!inFrame_ && !InCallback()) Quit();
}

void Engine::Quit() {
  if (hasQuit_) return;
  // A quit requested again by one of these steps only sets the flag, because InCallback() is true,
  // so Quit does not nest.
  ForEachAwakeBehaviour("OnApplicationQuit", [](Behaviour& b) { b.OnApplicationQuit(); });
  prefs_.Save();
  // Surviving roots go too, as no scene follows.
  DestroyRoots(true);
  CompactBehaviours();
  hasQuit_ = true;
}

void Destroy(SceneObject& object) { Engine::Current().Destroy(object); }
void Destroy(Component& component) { Engine::Current().Destroy(component); }

}  // namespace engine

/*
 * Runs the remote-config start-up as a chain of worker continuations: Start requests the
 * dependency check, DependenciesChecked registers the defaults and starts the fetch, and Fetched
 * copies the values and reports the outcome. The chain holds a shared Link instead of the
 * controller, so the object may be destroyed between steps; a step reaches the controller's own
 * fields only through Link::With. The same Link tells the pending-work system whether anything is
 * still running, so a path that ends the chain must call Finish unless Detach has already done its
 * part.
 */
#include "services/remoteconfig/FirebaseRemoteConfigController.h"

#include <charconv>
#include <chrono>

#include "async/MainThreadQueue.h"
#include "async/WorkerPool.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PendingWorkSystem.h"
#include "foundation/TarvoDebug.h"

namespace game {
namespace {

using platform::remoteconfig::FetchFailureReason;
using platform::remoteconfig::LastFetchStatus;
using platform::remoteconfig::RemoteConfigSdk;
using Tarvo::TarvoLibs::Utils::TarvoDebug;

async::Executor& Workers() { return async::WorkerPool::Default(); }

// The value of `key` as a 64-bit integer cut to its low 32 bits; a value that is no number keeps
// the field as it is, with one log line.
void ReadInt(const char* key, std::atomic<int>& field) {
  try {
    // The cast wraps instead of clamping: 4294967301, which is 2^32 + 5, is stored as 5.
    field = static_cast<int32_t>(RemoteConfigSdk::GetValue(key).LongValue());
  } catch (const std::invalid_argument& e) {
    engine::Log::Error(std::string("The remote value ") + key + " is not used: " + e.what());
  }
}

}  // namespace

// What the worker continuations share with the controller: the controller while it lives, and
// the start-up's progress for the headless driver.
struct FirebaseRemoteConfigController::Link {
  explicit Link(FirebaseRemoteConfigController* controller) : self(controller) {}

  // Runs `step` on the controller under the lock; false when it is gone.
  template <class F>
  bool With(F step) {
    // The lock stays held while the step runs, so Detach waits for it and the controller cannot be
    // destroyed halfway through. The mutex is not recursive: a step must not call another method
    // of this Link.
    std::lock_guard lock(mutex);
    if (!self) return false;
    step(*self);
    return true;
  }
  void Finish() {
    std::lock_guard lock(mutex);
    running = false;
  }
  // Clears `running` too, because later steps that find no controller return without calling
  // Finish.
  void Detach() {
    std::lock_guard lock(mutex);
    self = nullptr;
    running = false;
  }
  void Keep(async::Task<bool> task) {
    std::lock_guard lock(mutex);
    // Finished tasks are dropped on each call, so the list holds just the calls still under way
    // and the new one.
    std::erase_if(unawaited, [](const async::Task<bool>& t) { return t.IsDone(); });
    unawaited.push_back(std::move(task));
  }
  // True while the chain runs or a kept SDK call is unfinished. It prunes for itself, since no
  // later Keep may come to remove the last tasks.
  bool Busy() {
    std::lock_guard lock(mutex);
    std::erase_if(unawaited, [](const async::Task<bool>& t) { return t.IsDone(); });
    return running || !unawaited.empty();
  }

  // Guards the three members below, which the main thread and the workers both use.
  std::mutex mutex;
  FirebaseRemoteConfigController* self;
  // True from the start, because Start creates the Link just before it launches the chain.
  bool running = true;
  // The SDK calls that are not waited for.
  std::vector<async::Task<bool>> unawaited;
};

void LatchedEvent::Add(std::function<void()> handler) {
  {
    // The check and the push share the lock under which Invoke raises the event, so a handler is
    // either in the list Invoke takes or sees the event raised; none falls between.
    std::lock_guard lock(mutex_);
    if (!raised_) {
      handlers_.push_back(std::move(handler));
      return;
    }
  }
  // The lock is already released here, so a handler that runs at once may use this event again
  // without a deadlock.
  async::MainThreadQueue& main = async::MainThreadQueue::Instance();
  if (main.IsMainThread()) {
    handler();
  } else {
    main.Post(std::move(handler));
  }
}

void LatchedEvent::Invoke() {
  std::vector<std::function<void()>> handlers;
  {
    std::lock_guard lock(mutex_);
    raised_ = true;
    // Taking the list out lets the handlers run without the lock and leaves nothing for a second
    // Invoke to repeat.
    handlers.swap(handlers_);
  }
  for (const auto& handler : handlers) handler();
}

void LatchedEvent::Clear() {
  std::lock_guard lock(mutex_);
  raised_ = false;
  handlers_.clear();
}

FirebaseRemoteConfigController::FirebaseRemoteConfigController() = default;
FirebaseRemoteConfigController::~FirebaseRemoteConfigController() = default;

void FirebaseRemoteConfigController::ResetProcessState() {
  IsInitialized = false;
  Initialized.Clear();
}

void FirebaseRemoteConfigController::Awake() {
  SingletonBehaviour::Awake();
  // A duplicate stops here, so it neither survives scene changes nor replaces the source of the
  // capping values.
  if (instance() != this) return;
  Owner().MarkSurvivesSceneChange();
  Tarvo::TarvoLibs::Utils::MyUtil::SetCappingValues(engine::Ref<engine::Behaviour>(this));
}

void FirebaseRemoteConfigController::Start() {
  // An existing link means the chain was already launched; a second one would register another
  // frame system.
  if (instance() != this || link_) return;
  link_ = std::make_shared<Link>(this);
  work_ = std::make_unique<engine::PendingWorkSystem>([link = link_] { return link->Busy(); });
  engine::Engine::Current().AddSystem(engine::FramePhase::Tweens, *work_);
  RemoteConfigSdk::SetLogLevel(platform::remoteconfig::LogLevel::Info);
  auto check = RemoteConfigSdk::CheckAndFixDependenciesAsync();
  // The captured shared pointer keeps the Link alive for the workers even after the controller is
  // gone.
  check.OnDone(Workers(), [link = link_, check] { DependenciesChecked(link, check); });
}

void FirebaseRemoteConfigController::OnDestroy() {
  // No link means Start launched nothing, so there is no frame system to remove.
  if (!link_) return;
  // Detaching comes first: it waits for a step in progress, and later steps then find no
  // controller. The system must also leave the engine here, since the controller owns it and takes
  // it along.
  link_->Detach();
  engine::Engine::Current().RemoveSystem(*work_);
}

void FirebaseRemoteConfigController::DependenciesChecked(
    const std::shared_ptr<Link>& link, const async::Task<DependencyStatus>& check) {
  if (check.IsFaulted()) return link->Finish();
  const DependencyStatus status = check.Get();
  // The status is stored before the event is raised, so handlers can read it. IsInitialized is set
  // further down, so handlers run by this Invoke can still see it false.
  if (!link->With([status](FirebaseRemoteConfigController& c) { c.dependencyStatus = status; })) {
    return;
  }
  Initialized.Invoke();
  if (status != DependencyStatus::Available) {
    TarvoDebug::LogError("Could not resolve all Firebase dependencies: ",
                         RemoteConfigSdk::Name(status));
    return link->Finish();
  }
  std::map<std::string, std::string> defaults;
  // The fields are copied under the lock, and the SDK is called after it is released, so a slow
  // call cannot hold up OnDestroy.
  const bool alive = link->With([&](FirebaseRemoteConfigController& c) {
    IsInitialized = true;
    defaults = {
        {"first_interstitial_level", std::to_string(c.first_interstitial_level)},
        {"rate_us_android", c.rate_us_android.Load()},
        {"interstitial_capping_seconds", std::to_string(c.interstitial_capping_seconds)},
        {"interstitial_capping_seconds_iOS", std::to_string(c.interstitial_capping_seconds_iOS)},
        {"after_rewarded_int_delay", std::to_string(c.after_rewarded_int_delay)}};
  });
  if (!alive) return;
  auto registered = RemoteConfigSdk::SetDefaultsAsync(std::move(defaults));
  registered.OnDone(Workers(), [link] {
    // A cache age of zero asks for fresh values instead of accepting ones fetched earlier.
    auto fetch = RemoteConfigSdk::FetchAsync(std::chrono::seconds(0));
    fetch.OnDone(Workers(), [link, fetch] { Fetched(link, fetch); });
  });
}

void FirebaseRemoteConfigController::Fetched(const std::shared_ptr<Link>& link,
                                             const async::Task<void>& fetch) {
  if (fetch.IsCanceled()) {
    TarvoDebug::Log("Fetch canceled.");
  } else if (fetch.IsFaulted()) {
    TarvoDebug::LogError("Fetch encountered an error.");
  } else {
    TarvoDebug::Log("Fetch completed successfully!");
    // The activation is not awaited; keeping its task makes Busy count it until it is done.
    link->Keep(RemoteConfigSdk::ActivateAsync());
    if (!link->With([](FirebaseRemoteConfigController& c) { c.ReadValues(); })) return;
  }
  // Reached after a canceled or failed fetch too, so the SDK's own record of the last fetch is
  // logged in each case.
  const platform::remoteconfig::ConfigInfo info = RemoteConfigSdk::Info();
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Success:
      link->Keep(RemoteConfigSdk::FetchAndActivateAsync());
      TarvoDebug::Log("Remote data loaded and ready, last fetch time: ", info.fetchTime);
      break;
    case LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == FetchFailureReason::Throttled) {
        TarvoDebug::LogError("Fetch throttled until ", info.throttledEndTime);
      } else if (info.lastFetchFailureReason == FetchFailureReason::Error) {
        TarvoDebug::LogError("Fetch failed for unknown reason");
      }
      break;
    case LastFetchStatus::Pending:
      TarvoDebug::Log("Latest Fetch call still pending.");
      break;
  }
  // Comes after the last Keep, so Busy never sees a gap between the chain ending and the kept
  // calls being counted.
  link->Finish();
}

// Called through Link::With on a worker. The three numbers keep their old value when the remote
// one is not a number; the text is taken as it comes and is checked only when
// GetRateScreenShowLevel reads it.
void FirebaseRemoteConfigController::ReadValues() {
  ReadInt("first_interstitial_level", first_interstitial_level);
  rate_us_android = RemoteConfigSdk::GetValue("rate_us_android").StringValue();
  ReadInt("interstitial_capping_seconds", interstitial_capping_seconds);
  ReadInt("after_rewarded_int_delay", after_rewarded_int_delay);
}

// Drops brackets and spaces, splits at commas and parses the chosen piece: "[4, 5, 5]" becomes
// "4,5,5", so index 0 gives 4, while index 3 is past the end and gives the fallback 5.
int FirebaseRemoteConfigController::GetRateScreenShowLevel(int index) const {
  constexpr int kFallback = 5;
  std::string text;
  for (char c : rate_us_android.Load()) {
    if (c != '[' && c != ']' && c != ' ') text += c;
  }
  // Starts with one empty piece, so an empty text yields a single piece that fails to parse and
  // gives the fallback.
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == ',') {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  if (index < 0 || static_cast<size_t>(index) >= pieces.size()) return kFallback;
  std::string piece = pieces[static_cast<size_t>(index)];
  // std::from_chars does not accept a leading plus sign, so one is removed first.
  if (!piece.empty() && piece[0] == '+') piece.erase(0, 1);
  int16_t value = 0;
  auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // The whole piece must be a number that fits 16 bits: "7x" and "40000" both give the fallback,
  // while "-1" is returned as it is.
  if (piece.empty() || error != std::errc() || end != piece.data() + piece.size()) {
    return kFallback;
  }
  return value;
}

}  // namespace game

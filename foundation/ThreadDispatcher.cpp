/*
 * Hands actions from producer threads to the main thread through one locked queue per tag. The
 * hook registered during static initialization leads to Init, whose object drains the queue in
 * Update; actions added before that object exists wait in the queue.
 */
#include "foundation/ThreadDispatcher.h"

#include <deque>
#include <mutex>
#include <optional>

#include "engine/Engine.h"

namespace Tarvo::TarvoLibs::Utils {

// A first-in-first-out queue of actions for many producers and the main thread as its consumer.
template <class Tag>
class BasicThreadDispatcher<Tag>::InvokeQueue {
 public:
  void Enqueue(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
  }

  std::optional<std::function<void()>> TryDequeue() {
    std::lock_guard lock(mutex_);
    if (actions_.empty()) return std::nullopt;
    // The action is moved out here and runs after the lock is released, so an action may itself
    // call AddAction without deadlocking.
    std::function<void()> head = std::move(actions_.front());
    actions_.pop_front();
    return head;
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> actions_;
};

template <class Tag>
typename BasicThreadDispatcher<Tag>::InvokeQueue& BasicThreadDispatcher<Tag>::invokeQueue() {
  // Built on first use, so AddAction works even during static initialization.
  static InvokeQueue queue;
  return queue;
}

template <class Tag>
void BasicThreadDispatcher<Tag>::AddAction(std::function<void()> action) {
  invokeQueue().Enqueue(std::move(action));
}

template <class Tag>
void BasicThreadDispatcher<Tag>::Init() {
  engine::SceneObject::Create("ThreadDispatcher").AddComponent<BasicThreadDispatcher>();
}

template <class Tag>
const bool BasicThreadDispatcher<Tag>::initHooked_ =
    (engine::SceneManager::AddFirstLoadHook(&BasicThreadDispatcher::Init), true);

template <class Tag>
void BasicThreadDispatcher<Tag>::Awake() {
  if (instance && instance != this) {
    engine::Destroy(Owner());
    return;
  }
  instance = this;
  Owner().MarkSurvivesSceneChange();
}

template <class Tag>
void BasicThreadDispatcher<Tag>::Update() {
  while (auto action = invokeQueue().TryDequeue()) (*action)();
}

// The member definitions live in this source file, so each tag must be instantiated here; this
// also emits initHooked_ and with it the hook registration.
template class BasicThreadDispatcher<GameDispatcherTag>;
template class BasicThreadDispatcher<VadavAzavov::TarvoLibs::Utilities::LibraryDispatcherTag>;

}  // namespace Tarvo::TarvoLibs::Utils

// A list of parameterless callbacks that are all called, in the order they were added, when the
// list is invoked: the data manager's events and ready callback and the progress-changed
// callback. Adding and removing are safe from any thread and against each other; an invocation
// calls the callbacks that were added when it began, so a callback may add or remove callbacks.
// The list owns its callbacks.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace game {

class CallbackList {
 public:
  using Callback = std::function<void()>;

  // An id for Remove.
  std::uint64_t Add(Callback callback) {
    std::lock_guard lock(mutex_);
    Writable().emplace_back(++lastId_, std::move(callback));
    return lastId_;
  }

  void Remove(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(Writable(), [id](const auto& entry) { return entry.first == id; });
  }

  bool Empty() const { return Snapshot()->empty(); }

  void Invoke() const {
    const std::shared_ptr<const Entries> entries = Snapshot();
    for (const auto& entry : *entries) entry.second();
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    entries_ = std::make_shared<Entries>();
  }

 private:
  using Entries = std::vector<std::pair<std::uint64_t, Callback>>;

  std::shared_ptr<const Entries> Snapshot() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }

  // Under the lock: the entries to change. Only an invocation under way shares them (its
  // snapshot, taken under the lock), and then they are copied for it to keep.
  Entries& Writable() {
    if (entries_.use_count() > 1) {
      entries_ = std::make_shared<Entries>(*entries_);
    } else {
      // The last invocation's reads end before its snapshot's release, seen here.
      std::atomic_thread_fence(std::memory_order_acquire);
    }
    return *entries_;
  }

  mutable std::mutex mutex_;
  std::shared_ptr<Entries> entries_ = std::make_shared<Entries>();
  std::uint64_t lastId_ = 0;
};

}  // namespace game

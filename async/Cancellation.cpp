/*
 * Sources, tokens and registrations meet in one CancelState, whose mutex guards the flag and the
 * callbacks. Cancel sets the flag and takes the callbacks out under the lock, then runs them
 * outside it. Registrations, timers and links hold the state weakly, so one that outlives it does
 * nothing.
 */
#include "async/Cancellation.h"

#include <vector>

#include "async/Clock.h"
#include "async/Errors.h"

namespace async {
namespace detail {

bool CancelState::IsCanceled() const {
  std::lock_guard lock(mutex_);
  return canceled_;
}

uint64_t CancelState::Add(std::function<void()> cb) {
  {
    // The flag is tested under the same lock that stores the callback, so it is either stored
    // before Cancel collects the map or run below, never lost.
    std::lock_guard lock(mutex_);
    if (!canceled_) {
      uint64_t id = next_++;
      callbacks_.emplace(id, std::move(cb));
      return id;
    }
  }
  // Runs unlocked, since the callback may use this state again and the mutex is not recursive.
  // Real ids start at 1, which leaves 0 free to mean "not stored".
  cb();
  return 0;
}

// Once Cancel has taken the map, the id is gone from here and the callback still runs.
void CancelState::Remove(uint64_t id) {
  std::lock_guard lock(mutex_);
  callbacks_.erase(id);
}

void CancelState::Cancel() {
  std::map<uint64_t, std::function<void()>> callbacks;
  {
    std::lock_guard lock(mutex_);
    if (canceled_) return;
    canceled_ = true;
    callbacks.swap(callbacks_);
  }
  // The map is ordered by id, so callbacks run in the order they were registered.
  for (auto& [id, cb] : callbacks) cb();
}

}  // namespace detail

CancellationRegistration::CancellationRegistration(std::weak_ptr<detail::CancelState> state,
                                                   uint64_t id)
    : state_(std::move(state)), id_(id) {}

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(other.id_) {
  // A zero id marks an empty registration, so the source's destructor leaves the callback in
  // place.
  other.id_ = 0;
}

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& other) noexcept {
  if (this != &other) {
    Reset();
    state_ = std::move(other.state_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

CancellationRegistration::~CancellationRegistration() { Reset(); }

void CancellationRegistration::Reset() {
  if (id_ != 0) {
    if (auto s = state_.lock()) s->Remove(id_);
  }
  id_ = 0;
  state_.reset();
}

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceledError();
}

CancellationRegistration CancellationToken::Register(std::function<void()> cb) const {
  if (!state_) return {};
  uint64_t id = state_->Add(std::move(cb));
  if (id == 0) return {};
  return CancellationRegistration(state_, id);
}

CancellationSource::CancellationSource() : state_(std::make_shared<detail::CancelState>()) {}

CancellationSource::~CancellationSource() { Dispose(); }

std::unique_ptr<CancellationSource> CancellationSource::CreateLinked(const CancellationToken& a,
                                                                     const CancellationToken& b) {
  auto source = std::make_unique<CancellationSource>();
  // Weak, so the callbacks stored in the two tokens do not keep the linked state alive. If a token
  // is already cancelled, Register runs the callback at once and the source comes back cancelled.
  std::weak_ptr<detail::CancelState> weak = source->state_;
  auto cancel = [weak] {
    if (auto s = weak.lock()) s->Cancel();
  };
  source->linkA_ = a.Register(cancel);
  source->linkB_ = b.Register(cancel);
  return source;
}

void CancellationSource::CancelAfter(std::chrono::nanoseconds delay, Clock* clock) {
  if (disposed_) return;
  // A new delay replaces the earlier one: 5 seconds and then 1 leaves only the timer of 1.
  if (timerClock_ != nullptr) timerClock_->Cancel(timer_);
  timerClock_ = clock != nullptr ? clock : &Clock::Real();
  std::weak_ptr<detail::CancelState> weak = state_;
  timer_ = timerClock_->Schedule(delay, [weak] {
    if (auto s = weak.lock()) s->Cancel();
  });
}

// Does not cancel. Afterwards neither the timer nor the linked tokens hold a callback for this
// source, and CancelAfter does nothing.
void CancellationSource::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  if (timerClock_ != nullptr) timerClock_->Cancel(timer_);
  timerClock_ = nullptr;
  linkA_.Reset();
  linkB_.Reset();
}

}  // namespace async

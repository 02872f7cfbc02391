// Cancellation sources and tokens: a source cancels once, its tokens report it and run their
// registered callbacks. Sources may cancel after a delay on a Clock, or be linked to two tokens.
// Any thread may use them; callbacks run on the thread that cancels (inline on registration when
// the token is already cancelled). Tokens share the source's state and keep it alive.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace async {

class Clock;

namespace detail {
class CancelState {
 public:
  bool IsCanceled() const;
  // Returns 0 when `cb` already ran because the state is cancelled.
  uint64_t Add(std::function<void()> cb);
  void Remove(uint64_t id);
  void Cancel();

 private:
  mutable std::mutex mutex_;
  bool canceled_ = false;
  uint64_t next_ = 1;
  std::map<uint64_t, std::function<void()>> callbacks_;
};
}  // namespace detail

// Removes its callback when destroyed (or on Reset).
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(std::weak_ptr<detail::CancelState> state, uint64_t id);
  CancellationRegistration(CancellationRegistration&& other) noexcept;
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;
  ~CancellationRegistration();
  void Reset();

 private:
  std::weak_ptr<detail::CancelState> state_;
  uint64_t id_ = 0;
};

class CancellationToken {
 public:
  // A token that never cancels.
  CancellationToken() = default;
  explicit CancellationToken(std::shared_ptr<detail::CancelState> state)
      : state_(std::move(state)) {}

  bool CanBeCanceled() const { return state_ != nullptr; }
  bool IsCancellationRequested() const { return state_ && state_->IsCanceled(); }
  // Throws OperationCanceledError when cancelled.
  void ThrowIfCancellationRequested() const;
  [[nodiscard]] CancellationRegistration Register(std::function<void()> cb) const;

  bool operator==(const CancellationToken& o) const { return state_ == o.state_; }

 private:
  std::shared_ptr<detail::CancelState> state_;
};

class CancellationSource {
 public:
  CancellationSource();
  ~CancellationSource();
  CancellationSource(const CancellationSource&) = delete;
  CancellationSource& operator=(const CancellationSource&) = delete;

  // A source cancelled as soon as either token is.
  static std::unique_ptr<CancellationSource> CreateLinked(const CancellationToken& a,
                                                          const CancellationToken& b);

  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancellationRequested() const { return state_->IsCanceled(); }
  void Cancel() { state_->Cancel(); }
  // Cancels once `delay` has passed on `clock` (the real clock when none is given).
  void CancelAfter(std::chrono::nanoseconds delay, Clock* clock = nullptr);

  // Drops the timer and the links; the cancelled state stays readable.
  void Dispose();
  bool IsDisposed() const { return disposed_; }

 private:
  std::shared_ptr<detail::CancelState> state_;
  Clock* timerClock_ = nullptr;
  uint64_t timer_ = 0;
  CancellationRegistration linkA_, linkB_;
  bool disposed_ = false;
};

}  // namespace async

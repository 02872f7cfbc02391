// Cancellation errors raised by tokens and by cancelled tasks. Each error may carry the error that
// caused it, so a caller can walk the chain. Plain value types: any thread may use them.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace async {

// Base of errors that keep the error they replaced.
class ChainedError : public std::runtime_error {
 public:
  explicit ChainedError(const std::string& message, std::exception_ptr inner = nullptr)
      : std::runtime_error(message), inner_(std::move(inner)) {}
  const std::exception_ptr& Inner() const { return inner_; }

 private:
  std::exception_ptr inner_;
};

class OperationCanceledError : public ChainedError {
 public:
  explicit OperationCanceledError(const std::string& message = "The operation was canceled.",
                                  std::exception_ptr inner = nullptr)
      : ChainedError(message, std::move(inner)) {}
};

// A task that ended by cancellation.
class TaskCanceledError : public OperationCanceledError {
 public:
  explicit TaskCanceledError(const std::string& message = "A task was canceled.",
                             std::exception_ptr inner = nullptr)
      : OperationCanceledError(message, std::move(inner)) {}
};

class TimeoutError : public ChainedError {
 public:
  explicit TimeoutError(const std::string& message = "The operation has timed out.",
                        std::exception_ptr inner = nullptr)
      : ChainedError(message, std::move(inner)) {}
};

}  // namespace async

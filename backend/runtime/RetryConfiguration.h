// The package-wide hooks for resilience policies over HTTP answers: a blocking one and an
// asynchronous one, both none unless set (nothing in the system sets them). A policy runs the
// captured send by its own rules and reports the outcome: the final answer, or the final error.
// Any thread may read or set them; each value is published whole.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "async/Task.h"
#include "backend/runtime/http/HttpResponseMessage.h"

namespace backend::runtime {

// The captured outcome of a policy run.
struct PolicyOutcome {
  std::optional<http::HttpResponseMessage> response;
  std::exception_ptr finalError;
};

using RetryPolicyFunction =
    std::function<PolicyOutcome(std::function<http::HttpResponseMessage()> send)>;
using AsyncRetryPolicyFunction = std::function<async::Task<PolicyOutcome>(
    std::function<async::Task<http::HttpResponseMessage>()> send)>;

template <class Package>
class RetryConfiguration {
 public:
  static std::shared_ptr<const RetryPolicyFunction> RetryPolicy() { return Sync().load(); }
  static void SetRetryPolicy(std::shared_ptr<const RetryPolicyFunction> policy) {
    Sync().store(std::move(policy));
  }
  static std::shared_ptr<const AsyncRetryPolicyFunction> AsyncRetryPolicy() {
    return Async().load();
  }
  static void SetAsyncRetryPolicy(std::shared_ptr<const AsyncRetryPolicyFunction> policy) {
    Async().store(std::move(policy));
  }

 private:
  static std::atomic<std::shared_ptr<const RetryPolicyFunction>>& Sync() {
    static std::atomic<std::shared_ptr<const RetryPolicyFunction>> policy;
    return policy;
  }
  static std::atomic<std::shared_ptr<const AsyncRetryPolicyFunction>>& Async() {
    static std::atomic<std::shared_ptr<const AsyncRetryPolicyFunction>> policy;
    return policy;
  }
};

}  // namespace backend::runtime

// An endpoint class and its interfaces, written once for the nine classes. An endpoint header lists
// its operations in an X-macro, one entry `OP(Name, Result, (typed parameters), (arguments))` per
// operation in declaration order, and hands it to VANTORA_API_ENDPOINT(Class, LIST), which
// declares `IClassSync` and `IClassAsync` (the pure blocking and asynchronous forms over
// IApiAccessor), `IClass` joining them, and `Class` itself over ApiEndpoint, whose executor runs
// all four forms of each operation from the class's table entry `k<Name>`, defined in the class's
// source file. `Result` is void for an operation without a result; a result type holding a comma
// needs an alias. Used inside a package's `Api` namespace. Macros only: no state.
#pragma once

#include "async/Cancellation.h"
#include "async/Task.h"
#include "backend/services/common/ApiEndpoint.h"

// "(p1, p2)" -> "(p1, p2, cancellationToken = {})"; "()" -> "(cancellationToken = {})".
#define VANTORA_API_WITH_TOKEN(...) \
  (__VA_ARGS__ __VA_OPT__(, ) async::CancellationToken cancellationToken = {})
// "(a, b)" -> ", a, b"; "()" -> "".
#define VANTORA_API_ARGUMENTS(...) __VA_OPT__(, ) __VA_ARGS__

#define VANTORA_API_SYNC_FORMS(NAME, RESULT, PARAMETERS, ARGUMENTS) \
  virtual RESULT NAME PARAMETERS = 0;                               \
  virtual backend::services::Response<RESULT> NAME##WithHttpInfo PARAMETERS = 0;

#define VANTORA_API_ASYNC_FORMS(NAME, RESULT, PARAMETERS, ARGUMENTS)               \
  virtual async::Task<RESULT> NAME##Async VANTORA_API_WITH_TOKEN PARAMETERS = 0;   \
  virtual async::Task<backend::services::Response<RESULT>> NAME##WithHttpInfoAsync \
      VANTORA_API_WITH_TOKEN PARAMETERS = 0;

#define VANTORA_API_FORMS(NAME, RESULT, PARAMETERS, ARGUMENTS)                                    \
  RESULT NAME PARAMETERS override { return DataOf<RESULT>(NAME##WithHttpInfo ARGUMENTS); }        \
  backend::services::Response<RESULT> NAME##WithHttpInfo PARAMETERS override {                    \
    return Execute(k##NAME VANTORA_API_ARGUMENTS ARGUMENTS);                                      \
  }                                                                                               \
  async::Task<RESULT> NAME##Async VANTORA_API_WITH_TOKEN PARAMETERS override {                    \
    return DataOf<RESULT>(                                                                        \
        NAME##WithHttpInfoAsync(VANTORA_API_UNWRAP ARGUMENTS VANTORA_API_TOKEN_AFTER ARGUMENTS)); \
  }                                                                                               \
  async::Task<backend::services::Response<RESULT>> NAME##WithHttpInfoAsync VANTORA_API_WITH_TOKEN \
      PARAMETERS override {                                                                       \
    return ExecuteAsync(k##NAME, cancellationToken VANTORA_API_ARGUMENTS ARGUMENTS);              \
  }

#define VANTORA_API_OPERATION(NAME, RESULT, PARAMETERS, ARGUMENTS) \
  static const backend::services::Operation<RESULT> k##NAME;

// "(a, b)" -> "a, b"; with VANTORA_API_TOKEN_AFTER: "a, b, cancellationToken", or
// "cancellationToken" alone for "()".
#define VANTORA_API_UNWRAP(...) __VA_ARGS__
#define VANTORA_API_TOKEN_AFTER(...) __VA_OPT__(, ) cancellationToken

#define VANTORA_API_ENDPOINT(CLASS, OPERATIONS)                                                 \
  class I##CLASS##Sync : public virtual backend::services::IApiAccessor<Client::Package> {      \
   public:                                                                                      \
    OPERATIONS(VANTORA_API_SYNC_FORMS)                                                          \
  };                                                                                            \
  class I##CLASS##Async : public virtual backend::services::IApiAccessor<Client::Package> {     \
   public:                                                                                      \
    OPERATIONS(VANTORA_API_ASYNC_FORMS)                                                         \
  };                                                                                            \
  class I##CLASS : public I##CLASS##Sync, public I##CLASS##Async {};                            \
  class CLASS final : public backend::services::ApiEndpoint<Client::Package, I##CLASS, CLASS> { \
   public:                                                                                      \
    static constexpr const char* kClassName = #CLASS;                                           \
    using ApiEndpoint::ApiEndpoint;                                                             \
    OPERATIONS(VANTORA_API_FORMS)                                                               \
                                                                                                \
   private:                                                                                     \
    OPERATIONS(VANTORA_API_OPERATION)                                                           \
  };

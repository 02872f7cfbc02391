// The asynchronous verbs of a package's HTTP client, as the endpoint classes hold it. Each verb is
// a thin template over `ExchangeAsync`: request-building errors are raised by the call itself, and
// only execution failures arrive through the task, which completes on a worker thread (never back
// on the caller's context). Calls may come from any thread.
#pragma once

#include <any>
#include <string>

#include "async/Cancellation.h"
#include "async/Task.h"
#include "backend/runtime/ApiResponse.h"
#include "backend/runtime/RequestOptions.h"
#include "backend/runtime/ResponseDecoder.h"
#include "backend/runtime/http/HttpMethod.h"

namespace backend::runtime {

template <class Package>
class IAsynchronousClient {
 public:
  using ConfigurationPtr = ReadableConfigurationPtr<Package>;
  virtual ~IAsynchronousClient() = default;

  // The call behind every asynchronous verb (see ISynchronousClient::Call); `cancellationToken`
  // cancels the exchange.
  template <class T>
  async::Task<ApiResponse<T>> CallAsync(const http::HttpMethod& method, const std::string& path,
                                        const RequestOptions<Package>& options,
                                        ConfigurationPtr configuration = nullptr,
                                        async::CancellationToken cancellationToken = {}) {
    async::Task<ApiResponse<std::any>> untyped =
        ExchangeAsync(method, path, options, std::move(configuration), std::move(cancellationToken),
                      DecoderFor<Package, T>());
    async::Promise<ApiResponse<T>> promise;
    untyped.OnDone([untyped, promise] {
      try {
        promise.SetValue(ApiResponseCast<T>(std::move(untyped.Get())));
      } catch (...) {
        promise.SetError(std::current_exception());
      }
    });
    return promise.GetTask();
  }

#define VANTORA_ASYNC_VERB(NAME, METHOD)                                                           \
  template <class T>                                                                               \
  async::Task<ApiResponse<T>> NAME(                                                                \
      const std::string& path, const RequestOptions<Package>& options,                             \
      ConfigurationPtr configuration = nullptr, async::CancellationToken cancellationToken = {}) { \
    return CallAsync<T>(METHOD, path, options, std::move(configuration),                           \
                        std::move(cancellationToken));                                             \
  }
  VANTORA_ASYNC_VERB(GetAsync, http::HttpMethod::Get())
  VANTORA_ASYNC_VERB(PostAsync, http::HttpMethod::Post())
  VANTORA_ASYNC_VERB(PutAsync, http::HttpMethod::Put())
  VANTORA_ASYNC_VERB(DeleteAsync, http::HttpMethod::Delete())
  VANTORA_ASYNC_VERB(HeadAsync, http::HttpMethod::Head())
  VANTORA_ASYNC_VERB(OptionsAsync, http::HttpMethod::Options())
  VANTORA_ASYNC_VERB(PatchAsync, http::HttpMethod("PATCH"))
#undef VANTORA_ASYNC_VERB

  virtual async::Task<ApiResponse<std::any>> ExchangeAsync(
      const http::HttpMethod& method, const std::string& path,
      const RequestOptions<Package>& options, ConfigurationPtr configuration,
      async::CancellationToken cancellationToken, const ResponseDecoder<Package>& decoder) = 0;
};

}  // namespace backend::runtime

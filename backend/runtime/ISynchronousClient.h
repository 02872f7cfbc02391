// The blocking verbs of a package's HTTP client, as the endpoint classes hold it. Each verb is a
// thin template over `Exchange`, the one operation an implementation provides: it builds the
// request, sends it and waits, and decodes a successful answer with the given decoder. Calls may
// come from any thread; a blocking call never needs the main thread.
#pragma once

#include <any>
#include <string>

#include "backend/runtime/ApiResponse.h"
#include "backend/runtime/RequestOptions.h"
#include "backend/runtime/ResponseDecoder.h"
#include "backend/runtime/http/HttpMethod.h"

namespace backend::runtime {

template <class Package>
class ISynchronousClient {
 public:
  using ConfigurationPtr = ReadableConfigurationPtr<Package>;
  virtual ~ISynchronousClient() = default;

  // The call behind every verb: `method` on `path` (below the client's base URL, with
  // "{name}" placeholders) with `options`, under `configuration` (the package's global one when
  // none). An answer of any status comes back; only request building and execution raise.
  template <class T>
  ApiResponse<T> Call(const http::HttpMethod& method, const std::string& path,
                      const RequestOptions<Package>& options,
                      ConfigurationPtr configuration = nullptr) {
    return ApiResponseCast<T>(
        Exchange(method, path, options, std::move(configuration), DecoderFor<Package, T>()));
  }

#define VANTORA_SYNC_VERB(NAME, METHOD)                                                \
  template <class T>                                                                   \
  ApiResponse<T> NAME(const std::string& path, const RequestOptions<Package>& options, \
                      ConfigurationPtr configuration = nullptr) {                      \
    return Call<T>(METHOD, path, options, std::move(configuration));                   \
  }
  VANTORA_SYNC_VERB(Get, http::HttpMethod::Get())
  VANTORA_SYNC_VERB(Post, http::HttpMethod::Post())
  VANTORA_SYNC_VERB(Put, http::HttpMethod::Put())
  VANTORA_SYNC_VERB(Delete, http::HttpMethod::Delete())
  VANTORA_SYNC_VERB(Head, http::HttpMethod::Head())
  VANTORA_SYNC_VERB(Options, http::HttpMethod::Options())
  VANTORA_SYNC_VERB(Patch, http::HttpMethod("PATCH"))
#undef VANTORA_SYNC_VERB

  virtual ApiResponse<std::any> Exchange(const http::HttpMethod& method, const std::string& path,
                                         const RequestOptions<Package>& options,
                                         ConfigurationPtr configuration,
                                         const ResponseDecoder<Package>& decoder) = 0;
};

}  // namespace backend::runtime

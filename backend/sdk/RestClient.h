// A small typed REST client beside the six service packages: one HTTP client bound to a base
// address, sending the bearer token and the "X-GAME-ID" header when they are given, with GET,
// POST and PUT of JSON or form bodies. Every typed operation turns the answer into T by one rule:
// a status outside 200 to 299 fails with RequestException (the body as message), an empty body
// gives T{}, the JSON null fails, anything else is read as T under the process-wide defaults.
// `endpoint` is a URI reference resolved against the base address (RFC 3986: a relative path
// replaces the base path's last segment, so end a folder with "/"). An endpoint that resolves to
// another origin (scheme, host and port) fails with InvalidOperationError and sends nothing, so
// the headers never reach another server.
//
// Threads: any thread may call, several operations at once; each operation's continuation
// resumes on the caller's context (the main thread when called there). The RestClient owns its
// HTTP client; an operation still running when the RestClient goes keeps what it needs.
#pragma once

#include <boost/core/demangle.hpp>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "async/Task.h"
#include "backend/runtime/Errors.h"
#include "backend/runtime/http/HttpClient.h"
#include "backend/runtime/http/HttpContent.h"
#include "backend/runtime/http/HttpMethod.h"
#include "backend/runtime/http/HttpResponseMessage.h"
#include "backend/sdk/Errors.h"
#include "json/Serializer.h"

namespace Tarvo::TarvoApiClient {

class RestClient {
 public:
  using Form = std::vector<std::pair<std::string, std::string>>;
  using Response = backend::http::HttpResponseMessage;

  // FormatError for a base address that is not an absolute http or https URI, or for a token or
  // game identifier that cannot stand in a header.
  RestClient(const std::string& baseUrl, const std::string& token, const std::string& gameId);

  template <class T>
  async::Task<T> GetAsync(std::string endpoint) {
    return ResultOf<T>(Send(backend::http::HttpMethod::Get(), endpoint, std::nullopt));
  }
  // The answer as it came, whatever its status.
  async::Task<Response> GetAsync(std::string endpoint);

  template <class T, class D>
  async::Task<T> PostJsonDataAsync(std::string endpoint, const D& data) {
    return PostAsync<T>(std::move(endpoint), CreateJsonContent(data));
  }
  // The pairs in their order, as a URL-encoded form.
  template <class T>
  async::Task<T> PostFormDataAsync(std::string endpoint, const Form& parameters) {
    return PostAsync<T>(std::move(endpoint),
                        backend::http::HttpContent::FormUrlEncoded(parameters));
  }
  template <class T, class D>
  async::Task<T> PutJsonDataAsync(std::string endpoint, const D& data) {
    return PutAsync<T>(std::move(endpoint), CreateJsonContent(data));
  }
  template <class T>
  async::Task<T> PutFormDataAsync(std::string endpoint, const Form& data) {
    return PutAsync<T>(std::move(endpoint), backend::http::HttpContent::FormUrlEncoded(data));
  }
  template <class T>
  async::Task<T> PutAsync(std::string endpoint, backend::http::HttpContent content) {
    return ResultOf<T>(Send(backend::http::HttpMethod::Put(), endpoint, std::move(content)));
  }

 private:
  template <class T>
  async::Task<T> PostAsync(std::string endpoint, backend::http::HttpContent content) {
    return ResultOf<T>(Send(backend::http::HttpMethod::Post(), endpoint, std::move(content)));
  }

  // The exchange; a request that cannot be built fails the task.
  async::Task<Response> Send(const backend::http::HttpMethod& method, const std::string& endpoint,
                             std::optional<backend::http::HttpContent> content);

  // The answer as T, converted on the caller's context. (Not a coroutine: clang cannot build
  // coroutine templates under the sanitizers.)
  template <class T>
  static async::Task<T> ResultOf(async::Task<Response> exchange) {
    async::Task<Response> resumed = OnCallerContext(std::move(exchange));
    async::Promise<T> promise;
    async::Task<T> result = promise.GetTask();
    resumed.OnDone([promise, resumed] {
      try {
        promise.SetValue(HandleResponse<T>(resumed.Get()));
      } catch (...) {
        promise.SetError(std::current_exception());
      }
    });
    return result;
  }
  // Completes with the exchange, on the context of the calling thread.
  static async::Task<Response> OnCallerContext(async::Task<Response> exchange);

  template <class T>
  static T HandleResponse(const Response& response) {
    const std::string body = response.Content ? response.Content->Body : std::string();
    if (!response.IsSuccessStatusCode()) throw RequestException(body, response.StatusCode);
    if (body.empty()) return T{};
    const json::Value value = json::Serializer::Parse(body);
    if (value.is_null()) {
      throw backend::runtime::InvalidOperationError("Failed to deserialize response of type " +
                                                    SimpleTypeName(typeid(T)));
    }
    return json::Serializer::FromValue<T>(value);
  }

  template <class D>
  static backend::http::HttpContent CreateJsonContent(const D& data) {
    return backend::http::HttpContent::Text(json::Serializer::Write(data), "application/json");
  }

  // The type's name without namespace or template arguments.
  static std::string SimpleTypeName(const std::type_info& type);

  std::string baseAddress_;
  std::vector<std::pair<std::string, std::string>> defaultHeaders_;
  std::shared_ptr<backend::http::HttpClient> httpClient_;
};

}  // namespace Tarvo::TarvoApiClient

// The HTTP client of one service package: a base URL fixed at construction, an HTTP client with its
// handler (proxy, client certificates, cookie store), and the JSON settings of the package. Each
// verb builds the request message (URI from the path template and options, headers in order: user
// agent, default headers, header parameters; a JSON, form, multipart or raw body), sends it under
// the configured time-out linked with the caller's token, decodes a 2xx answer and wraps every
// answer as an ApiResponse. Any thread may call, several calls at once; calls share the handler,
// whose changes are guarded by its lock. Asynchronous calls keep what they need alive themselves.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "backend/runtime/IAsynchronousClient.h"
#include "backend/runtime/ISynchronousClient.h"
#include "backend/runtime/http/HttpClient.h"
#include "json/Settings.h"

namespace backend::runtime {

template <class Package>
class ApiClient final : public ISynchronousClient<Package>, public IAsynchronousClient<Package> {
 public:
  using ConfigurationPtr = ReadableConfigurationPtr<Package>;

  // The base path of the package's global configuration.
  ApiClient();
  // A new handler and HTTP client over it, released by Dispose. An empty base path is an error.
  explicit ApiClient(const std::optional<std::string>& basePath);
  // A borrowed HTTP client, left alone by Dispose; `handler` may be none.
  ApiClient(std::shared_ptr<http::HttpClient> client,
            std::shared_ptr<http::HttpClientHandler> handler);
  ApiClient(std::shared_ptr<http::HttpClient> client, const std::optional<std::string>& basePath,
            std::shared_ptr<http::HttpClientHandler> handler);
  ~ApiClient() override = default;

  // Releases the HTTP client when this client made it.
  void Dispose();

  const std::shared_ptr<json::Settings>& SerializerSettings() const { return serializerSettings_; }
  void SetSerializerSettings(std::shared_ptr<json::Settings> settings) {
    serializerSettings_ = std::move(settings);
  }
  const std::string& BaseUrl() const { return baseUrl_; }
  const std::shared_ptr<http::HttpClient>& Client() const { return client_; }
  const std::shared_ptr<http::HttpClientHandler>& Handler() const { return handler_; }

  ApiResponse<std::any> Exchange(const http::HttpMethod& method, const std::string& path,
                                 const RequestOptions<Package>& options,
                                 ConfigurationPtr configuration,
                                 const ResponseDecoder<Package>& decoder) override;
  async::Task<ApiResponse<std::any>> ExchangeAsync(
      const http::HttpMethod& method, const std::string& path,
      const RequestOptions<Package>& options, ConfigurationPtr configuration,
      async::CancellationToken cancellationToken, const ResponseDecoder<Package>& decoder) override;

 private:
  struct Execution;
  std::shared_ptr<http::HttpRequestMessage> NewRequest(const http::HttpMethod& method,
                                                       const std::string& path,
                                                       const RequestOptions<Package>& options,
                                                       const ConfigurationPtr& configuration) const;
  http::HttpContent PrepareMultipartFormDataContent(const RequestOptions<Package>& options) const;
  // The execution of one built request: time-out, handler settings, send (directly or through the
  // package's resilience policy), decoding of a 2xx answer, and the wrapping of every answer.
  ApiResponse<std::any> Exec(std::shared_ptr<const http::HttpRequestMessage> request,
                             const ConfigurationPtr& configuration,
                             const ResponseDecoder<Package>& decoder);
  async::Task<ApiResponse<std::any>> ExecAsync(
      std::shared_ptr<const http::HttpRequestMessage> request,
      const ConfigurationPtr& configuration, async::CancellationToken cancellationToken,
      const ResponseDecoder<Package>& decoder);
  // Proxy, client certificates and the request's cookies into the handler.
  void ApplyHandlerSettings(const http::HttpRequestMessage& request,
                            const IReadableConfiguration<Package>& configuration) const;
  // Both take the answer's body over instead of copying it.
  static ApiResponse<std::any> Complete(http::HttpResponseMessage&& response,
                                        const http::HttpRequestMessage& request,
                                        const CustomJsonCodec<Package>& codec,
                                        const ResponseDecoder<Package>& decoder,
                                        const std::shared_ptr<http::HttpClientHandler>& handler);
  static ApiResponse<std::any> ToApiResponse(
      http::HttpResponseMessage&& response, std::any data, const http::Uri& uri,
      const std::shared_ptr<http::HttpClientHandler>& handler);

  std::string baseUrl_;
  std::shared_ptr<http::HttpClientHandler> handler_;
  std::shared_ptr<http::HttpClient> client_;
  bool disposeClient_ = false;
  std::shared_ptr<json::Settings> serializerSettings_;
};

}  // namespace backend::runtime

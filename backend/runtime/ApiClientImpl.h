// Definitions of ApiClient, included only by the source file of each package.
#pragma once

#include <cctype>

#include "async/Errors.h"
#include "backend/runtime/ApiClient.h"
#include "backend/runtime/ClientUtils.h"
#include "backend/runtime/Errors.h"
#include "backend/runtime/Guid.h"
#include "backend/runtime/RetryConfiguration.h"
#include "backend/runtime/WebRequestPathBuilder.h"
#include "backend/runtime/http/MultipartFormDataContent.h"
#include "backend/runtime/http/ReasonPhrases.h"

namespace backend::runtime {

namespace detail {

// Runs while a delegating constructor's arguments are evaluated, so a missing global configuration
// is reported before the target constructor's own checks. With the two-argument form, that error
// comes ahead of the one for a null client.
template <class Package>
std::optional<std::string> GlobalBasePath() {
  auto global = GlobalConfiguration<Package>::Instance();
  if (!global) throw NullReferenceError("The global configuration is none.");
  return global->BasePath();
}

// The send of one request, directly or through the package's resilience policy. A failed policy
// run gives an answer of status 503 whose reason phrase carries the final error.
inline http::HttpResponseMessage PolicyAnswer(
    PolicyOutcome outcome, const std::shared_ptr<const http::HttpRequestMessage>& request) {
  if (outcome.response) return std::move(*outcome.response);
  http::HttpResponseMessage failed;
  failed.StatusCode = 503;
  failed.ReasonPhrase = "The resilience policy gave no answer.";
  if (outcome.finalError) {
    try {
      // Rethrowing is the way to read the text of an `exception_ptr`. An error that is not a
      // `std::exception` has no text to read, so the general phrase set above stays.
      std::rethrow_exception(outcome.finalError);
    } catch (const std::exception& e) {
      failed.ReasonPhrase = std::string(e.what());
    } catch (...) {
    }
  }
  failed.RequestMessage = request;
  return failed;
}

// A failure the policy reports in `finalError` becomes a 503 answer here and does not reach
// `Execution::Translate`. An error thrown by `outcome.Get()` or by a direct send does reach it.
template <class Package>
async::Task<http::HttpResponseMessage> SendThroughPolicy(
    const std::shared_ptr<http::HttpClient>& client,
    std::shared_ptr<const http::HttpRequestMessage> request,
    const async::CancellationToken& token) {
  auto policy = RetryConfiguration<Package>::AsyncRetryPolicy();
  if (!policy) return client->SendAsync(request, token);
  // The policy may run this more than once, so the lambda owns copies of the client pointer,
  // request and token. Each run sends the same request object, and all runs share one token, so
  // the time-out spans the attempts together rather than starting anew for each.
  auto send = [client, request, token] { return client->SendAsync(request, token); };
  async::Task<PolicyOutcome> outcome = (*policy)(send);
  async::Promise<http::HttpResponseMessage> answer;
  // The callback holds `outcome` itself, which keeps the result alive until it is read. The catch
  // matters: without it, an error from `Get` would leave the promise unsettled and its waiter
  // hanging.
  outcome.OnDone([outcome, answer, request] {
    try {
      answer.SetValue(PolicyAnswer(outcome.Get(), request));
    } catch (...) {
      answer.SetError(std::current_exception());
    }
  });
  return answer.GetTask();
}

}  // namespace detail

// The cancellation sources of one call: the configured time-out and its link with the caller's
// token. `Translate` turns a cancellation that reaches the call after the time-out fired into the
// time-out error; `Release` disposes the sources, the time-out's first.
template <class Package>
struct ApiClient<Package>::Execution {
  // When the package says no time-out applies, both sources stay null and the caller's token is
  // used as it is.
  Execution(const IReadableConfiguration<Package>& configuration,
            const async::CancellationToken& callerToken)
      : finalToken(callerToken) {
    auto timeout = configuration.Timeout();
    if (PackageInfo<Package>::TimeoutApplies(timeout)) {
      timeoutSource = std::make_unique<async::CancellationSource>();
      timeoutSource->CancelAfter(PackageInfo<Package>::TimeoutDelay(timeout));
      // The link must be made while `finalToken` is still the caller's token; the next line
      // overwrites it. After that, either the caller or the timer can cancel the send.
      finalSource = async::CancellationSource::CreateLinked(finalToken, timeoutSource->Token());
      finalToken = finalSource->Token();
    }
  }

  // Must run before `Release`, which clears the source tested here; afterwards a time-out would
  // pass as a plain cancellation. The result nests three errors: a task cancellation with the
  // method and URI in its text, a time-out error inside it, and the original error innermost.
  std::exception_ptr Translate(std::exception_ptr error,
                               const http::HttpRequestMessage& request) const {
    try {
      std::rethrow_exception(error);
    } catch (const async::OperationCanceledError& e) {
      // A cancellation by the caller alone fails this test and is returned unchanged. If the timer
      // has fired as well, the time-out is what gets reported.
      if (timeoutSource && timeoutSource->IsCancellationRequested()) {
        return std::make_exception_ptr(async::TaskCanceledError(
            "[" + request.Method.Method() + "] " + request.RequestUri.Text() + " was timeout.",
            std::make_exception_ptr(async::TimeoutError(e.what(), error))));
      }
    } catch (...) {
    }
    return error;
  }

  void Release() {
    timeoutSource.reset();
    finalSource.reset();
  }

  std::unique_ptr<async::CancellationSource> timeoutSource;
  std::unique_ptr<async::CancellationSource> finalSource;
  async::CancellationToken finalToken;
};

// The global base path is read once, at construction; changing the global configuration later does
// not move an existing client.
template <class Package>
ApiClient<Package>::ApiClient() : ApiClient(detail::GlobalBasePath<Package>()) {}

template <class Package>
ApiClient<Package>::ApiClient(const std::optional<std::string>& basePath)
    : serializerSettings_(
          std::make_shared<json::Settings>(CustomJsonCodec<Package>::DefaultSettings())) {
  // Checked before the handler and client are created, so a bad path leaves nothing to dispose.
  if (!basePath || basePath->empty()) throw ArgumentError("basePath cannot be empty", "basePath");
  handler_ = std::make_shared<http::HttpClientHandler>();
  // Client and `handler_` share one handler object, which is how settings written by
  // `ApplyHandlerSettings` reach the client's sends.
  client_ = std::make_shared<http::HttpClient>(handler_);
  disposeClient_ = true;
  baseUrl_ = *basePath;
}

template <class Package>
ApiClient<Package>::ApiClient(std::shared_ptr<http::HttpClient> client,
                              std::shared_ptr<http::HttpClientHandler> handler)
    : ApiClient(std::move(client), detail::GlobalBasePath<Package>(), std::move(handler)) {}

// `disposeClient_` keeps its default of false, which marks the client as borrowed. A handler
// passed here should be the one the client sends through, since `ApplyHandlerSettings` writes to
// it and `ToApiResponse` reads cookies from it.
template <class Package>
ApiClient<Package>::ApiClient(std::shared_ptr<http::HttpClient> client,
                              const std::optional<std::string>& basePath,
                              std::shared_ptr<http::HttpClientHandler> handler)
    : serializerSettings_(
          std::make_shared<json::Settings>(CustomJsonCodec<Package>::DefaultSettings())) {
  if (!client) throw ArgumentNullError("client", "client cannot be null");
  if (!basePath || basePath->empty()) throw ArgumentError("basePath cannot be empty", "basePath");
  client_ = std::move(client);
  handler_ = std::move(handler);
  baseUrl_ = *basePath;
}

template <class Package>
void ApiClient<Package>::Dispose() {
  if (disposeClient_) client_->Dispose();
}

template <class Package>
std::shared_ptr<http::HttpRequestMessage> ApiClient<Package>::NewRequest(
    const http::HttpMethod& method, const std::string& path, const RequestOptions<Package>& options,
    const ConfigurationPtr& configuration) const {
  // Both exchange methods replace a null configuration with the global one first, so this fires
  // when the global one is none too.
  if (!configuration) throw ArgumentNullError("configuration");
  WebRequestPathBuilder builder(baseUrl_, path);
  builder.AddPathParameters(options.PathParameters);
  builder.AddQueryParameters(options.QueryParameters);
  auto request =
      std::make_shared<http::HttpRequestMessage>(method, http::Uri(builder.GetFullUri()));

  if (auto userAgent = configuration->UserAgent())
    request->Headers.AddWithoutValidation("User-Agent", *userAgent);
  if (auto defaults = configuration->DefaultHeaders()) {
    for (const auto& [name, value] : defaults->Entries()) request->Headers.Add(name, value);
  }
  for (const auto& [name, values] : options.HeaderParameters) {
    if (!values) continue;
    for (const std::string& value : *values) request->Headers.AddWithoutValidation(name, value);
  }

  // The first "Content-Type" header parameter picks the body form, by exact comparison.
  // "multipart/form-data; boundary=x" matches neither form type, so the choice falls through to
  // the file or JSON branch.
  std::optional<std::string> chosen;
  TextMultimap::ListPtr types;
  if (options.HeaderParameters.TryGetValue("Content-Type", types) && types && !types->empty()) {
    chosen = types->front();
  }
  // The branches are in order of precedence. With a form content type, `options.Data` is ignored
  // even if set; with none of the four cases, the request has no body.
  if (chosen == "multipart/form-data") {
    request->Content = PrepareMultipartFormDataContent(options);
  } else if (chosen == "application/x-www-form-urlencoded") {
    request->Content = http::HttpContent::FormUrlEncoded(
        {options.FormParameters.begin(), options.FormParameters.end()});
  } else if (const auto& file = options.Data.File()) {
    if (!file->Content()) throw ArgumentNullError("content");
    // The stream is drained now, from its current position, so a resend by the policy repeats
    // these bytes and does not touch the stream. Building a second request from the same options
    // would start where this read stopped.
    ByteArray bytes = ClientUtils<Package>::ReadAsBytes(*file->Content());
    request->Content = http::HttpContent::Bytes(std::string(bytes.begin(), bytes.end()),
                                                chosen.value_or("application/octet-stream"));
  } else if (options.Data.HasValue()) {
    CustomJsonCodec<Package> codec(serializerSettings_, configuration);
    // This branch labels the content "application/json" whatever `chosen` holds.
    request->Content = http::HttpContent::Text(options.Data.Write(codec), "application/json");
  }
  // `ApplyHandlerSettings` looks the cookies up under this same key; the two literals must stay
  // equal.
  if (!options.Cookies.empty()) request->Properties["CookieContainer"] = options.Cookies;
  return request;
}

// Text fields are added first, then files in list order. Files are checked and read one at a time,
// so a missing name on the second file throws after the first stream has been consumed.
template <class Package>
http::HttpContent ApiClient<Package>::PrepareMultipartFormDataContent(
    const RequestOptions<Package>& options) const {
  // A fresh identifier per request makes it very unlikely that the boundary, nine dashes and the
  // upper-case text, occurs inside a part.
  std::string guid = Guid::NewGuid().ToString();
  for (char& c : guid) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  http::MultipartFormDataContent content("---------" + guid);
  for (const auto& [name, value] : options.FormParameters) content.AddText(name, value);
  for (const auto& [name, files] : options.FileParameters) {
    if (!files) continue;
    for (const auto& file : *files) {
      if (!file->Content()) throw ArgumentNullError("content");
      if (!file->Name()) throw ArgumentNullError("fileName");
      if (!file->ContentType()) throw ArgumentNullError("mediaType");
      ByteArray bytes = ClientUtils<Package>::ReadAsBytes(*file->Content());
      content.AddFile(name, *file->Name(), *file->ContentType(),
                      std::string(bytes.begin(), bytes.end()));
    }
  }
  return content.Build();
}

// Writes to the handler shared by this client's calls, so what is set here outlasts the request. A
// configuration without a proxy leaves the handler's current proxy in place. A client without a
// handler works as long as there is nothing to set.
template <class Package>
void ApiClient<Package>::ApplyHandlerSettings(
    const http::HttpRequestMessage& request,
    const IReadableConfiguration<Package>& configuration) const {
  const char* kTail =
      " not supported when the client is explicitly created without an HttpClientHandler, use the "
      "proper constructor.";
  if (auto proxy = configuration.Proxy()) {
    if (!handler_) throw InvalidOperationError(std::string("Configuration `Proxy`") + kTail);
    handler_->SetProxy(proxy);
  }
  if (auto certificates = configuration.ClientCertificates()) {
    if (!handler_)
      throw InvalidOperationError(std::string("Configuration `ClientCertificates`") + kTail);
    handler_->AddClientCertificates(*certificates);
  }
  auto property = request.Properties.find("CookieContainer");
  if (property == request.Properties.end()) return;
  // The pointer form of `any_cast` gives null unless the stored type is exactly this vector, in
  // which case the cookies are skipped without an error. Keep it in step with the type stored by
  // `NewRequest`.
  if (const auto* cookies = std::any_cast<std::vector<http::Cookie>>(&property->second)) {
    if (!handler_)
      throw InvalidOperationError(std::string("Request property `CookieContainer`") + kTail);
    for (const http::Cookie& cookie : *cookies) handler_->AddCookie(request.RequestUri, cookie);
  }
}

template <class Package>
ApiResponse<std::any> ApiClient<Package>::ToApiResponse(
    http::HttpResponseMessage&& response, std::any data, const http::Uri& uri,
    const std::shared_ptr<http::HttpClientHandler>& handler) {
  auto headers = std::make_shared<TextMultimap>();
  // The body string is moved out, but `response.Content` itself stays engaged, so its headers can
  // still be read below. An answer without content gets an empty raw text, not none.
  ApiResponse<std::any> result(
      response.StatusCode, headers, std::move(data),
      response.Content ? std::move(response.Content->Body) : std::string());
  // Set for successes as well as failures, so the presence of an error text does not mean the call
  // failed; test the status code.
  result.SetErrorText(response.ReasonPhrase ? *response.ReasonPhrase
                                            : http::ReasonPhrases::For(response.StatusCode));
  // Several values of one header become a single entry: "a" and "b" are stored as "a,b". Commas
  // inside a value are not escaped, so the join cannot be reliably undone.
  for (const auto& [name, values] : response.Headers)
    headers->Add(name, ClientUtils<Package>::ParameterToString(values));
  if (response.Content) {
    for (const auto& [name, values] : response.Content->Headers)
      headers->Add(name, ClientUtils<Package>::ParameterToString(values));
  }
  // Without a handler the list is present but empty.
  result.SetCookies(handler ? handler->GetCookies(uri) : std::vector<http::Cookie>());
  return result;
}

template <class Package>
ApiResponse<std::any> ApiClient<Package>::Complete(
    http::HttpResponseMessage&& response, const http::HttpRequestMessage& request,
    const CustomJsonCodec<Package>& codec, const ResponseDecoder<Package>& decoder,
    const std::shared_ptr<http::HttpClientHandler>& handler) {
  std::any data;
  // The decoder has to run before `ToApiResponse`, which moves the body away. For a status such as
  // 404 it is not called and `data` stays empty.
  if (response.IsSuccessStatusCode()) data = decoder(response, codec);
  return ToApiResponse(std::move(response), std::move(data), request.RequestUri, handler);
}

template <class Package>
ApiResponse<std::any> ApiClient<Package>::Exchange(const http::HttpMethod& method,
                                                   const std::string& path,
                                                   const RequestOptions<Package>& options,
                                                   ConfigurationPtr configuration,
                                                   const ResponseDecoder<Package>& decoder) {
  if (!configuration) configuration = GlobalConfiguration<Package>::Instance();
  return Exec(NewRequest(method, path, options, configuration), configuration, decoder);
}

template <class Package>
ApiResponse<std::any> ApiClient<Package>::Exec(
    std::shared_ptr<const http::HttpRequestMessage> request, const ConfigurationPtr& configuration,
    const ResponseDecoder<Package>& decoder) {
  // The blocking form runs the whole exchange on the calling thread.
  Execution execution(*configuration, {});
  CustomJsonCodec<Package> codec(serializerSettings_, configuration);
  // Outside the try block, so a missing handler surfaces as its own error without passing through
  // `Translate`.
  ApplyHandlerSettings(*request, *configuration);
  http::HttpResponseMessage response;
  try {
    // Looked up here to choose the blocking `Send` when there is no policy. `SendThroughPolicy`
    // fetches the policy again and returns a task, on which `Get` waits.
    auto policy = RetryConfiguration<Package>::AsyncRetryPolicy();
    response =
        policy ? detail::SendThroughPolicy<Package>(client_, request, execution.finalToken).Get()
               : client_->Send(request, execution.finalToken);
  } catch (...) {
    std::exception_ptr error = execution.Translate(std::current_exception(), *request);
    execution.Release();
    std::rethrow_exception(error);
  }
  // Released before decoding, so the time-out covers the send and not the work of the decoder.
  execution.Release();
  return Complete(std::move(response), *request, codec, decoder, handler_);
}

template <class Package>
async::Task<ApiResponse<std::any>> ApiClient<Package>::ExchangeAsync(
    const http::HttpMethod& method, const std::string& path, const RequestOptions<Package>& options,
    ConfigurationPtr configuration, async::CancellationToken cancellationToken,
    const ResponseDecoder<Package>& decoder) {
  if (!configuration) configuration = GlobalConfiguration<Package>::Instance();
  // Request-building errors are raised here, at the call; everything after goes into the task.
  auto request = NewRequest(method, path, options, configuration);
  return ExecAsync(std::move(request), configuration, std::move(cancellationToken), decoder);
}

template <class Package>
async::Task<ApiResponse<std::any>> ApiClient<Package>::ExecAsync(
    std::shared_ptr<const http::HttpRequestMessage> request, const ConfigurationPtr& configuration,
    async::CancellationToken cancellationToken, const ResponseDecoder<Package>& decoder) {
  // The callback below keeps a copy of the promise, and that copy settles the same task that is
  // returned here.
  async::Promise<ApiResponse<std::any>> promise;
  try {
    // Shared because the sources must outlive this function: the callback still needs them to
    // translate the error and then releases them.
    auto execution = std::make_shared<Execution>(*configuration, cancellationToken);
    CustomJsonCodec<Package> codec(serializerSettings_, configuration);
    ApplyHandlerSettings(*request, *configuration);
    async::Task<http::HttpResponseMessage> send =
        detail::SendThroughPolicy<Package>(client_, request, execution->finalToken);
    // Copied to a local so that the callback captures the handler and not `this`; the client may
    // then be destroyed while the call is running.
    auto handler = handler_;
    send.OnDone([send, execution, promise, codec, decoder, request, handler] {
      if (std::exception_ptr error = send.Error()) {
        std::exception_ptr translated = execution->Translate(error, *request);
        execution->Release();
        promise.SetError(translated);
        return;
      }
      execution->Release();
      // A decoder error must be caught here, as it would otherwise escape into the code running
      // the callback and the caller's task would never complete.
      try {
        promise.SetValue(Complete(std::move(send.Get()), *request, codec, decoder, handler));
      } catch (...) {
        promise.SetError(std::current_exception());
      }
    });
  } catch (...) {
    // Covers failures before the callback is in place, such as a proxy set without a handler, so
    // they arrive through the task like send errors.
    promise.SetError(std::current_exception());
  }
  return promise.GetTask();
}

}  // namespace backend::runtime

// The shared part of the nine endpoint classes: the configuration (merged over the package's
// global one), the package client through its blocking and asynchronous interfaces, the exception
// factory, the seven constructors, the accessors, Dispose, and the one executor behind every
// operation's four forms. `Interface` is the class's joined operation interface and `Derived` the
// class itself, which names itself in `kClassName`. The endpoint owns the ApiClient it created and
// shares its configuration, read only. Calls may overlap on any threads as long as no caller
// writes the properties meanwhile; asynchronous calls keep their client alive until they end.
#pragma once

#include <any>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "async/Cancellation.h"
#include "async/Task.h"
#include "backend/runtime/ApiClient.h"
#include "backend/runtime/ApiException.h"
#include "backend/runtime/ClientUtils.h"
#include "backend/runtime/Configuration.h"
#include "backend/runtime/Errors.h"
#include "backend/runtime/GlobalConfiguration.h"
#include "backend/runtime/Guid.h"
#include "backend/runtime/RequestOptions.h"
#include "backend/runtime/ResponseDecoder.h"
#include "backend/runtime/http/HttpMethod.h"
#include "backend/services/common/IApiAccessor.h"
#include "backend/services/common/Operation.h"
#include "json/Value.h"

namespace backend::services {

// A text argument of an operation; none is an absent argument.
using Text = std::optional<std::string>;

template <class Result>
using Response = runtime::ApiResponse<ResponseData<Result>>;

template <class Package, class Interface, class Derived>
class ApiEndpoint : public Interface {
 public:
  using ConfigurationPtr = runtime::ReadableConfigurationPtr<Package>;
  using PackageConfiguration = runtime::Configuration<Package>;
  using PackageApiClient = runtime::ApiClient<Package>;
  using SynchronousClient = runtime::ISynchronousClient<Package>;
  using AsynchronousClientType = runtime::IAsynchronousClient<Package>;

  // The global configuration's base path.
  ApiEndpoint() : ApiEndpoint(std::optional<std::string>()) {}
  // `basePath` over the global configuration (its base path when none).
  explicit ApiEndpoint(const std::optional<std::string>& basePath) {
    UseOwnClient(MergedWith(WithBasePath(basePath)));
  }
  // `configuration` laid over the global one.
  explicit ApiEndpoint(std::shared_ptr<const PackageConfiguration> configuration) {
    if (!configuration) throw runtime::ArgumentNullError("configuration");
    UseOwnClient(MergedWith(std::move(configuration)));
  }
  // A borrowed HTTP client (and its handler, which may be none) with the global base path.
  explicit ApiEndpoint(std::shared_ptr<http::HttpClient> client,
                       std::shared_ptr<http::HttpClientHandler> handler = nullptr)
      : ApiEndpoint(std::move(client), std::optional<std::string>(), std::move(handler)) {}
  ApiEndpoint(std::shared_ptr<http::HttpClient> client, const std::optional<std::string>& basePath,
              std::shared_ptr<http::HttpClientHandler> handler = nullptr) {
    if (!client) throw runtime::ArgumentNullError("client");
    UseBorrowedClient(MergedWith(WithBasePath(basePath)), std::move(client), std::move(handler));
  }
  ApiEndpoint(std::shared_ptr<http::HttpClient> client,
              std::shared_ptr<const PackageConfiguration> configuration,
              std::shared_ptr<http::HttpClientHandler> handler = nullptr) {
    if (!configuration) throw runtime::ArgumentNullError("configuration");
    if (!client) throw runtime::ArgumentNullError("client");
    UseBorrowedClient(MergedWith(std::move(configuration)), std::move(client), std::move(handler));
  }
  // The caller's two clients and configuration, kept as they are; ApiClient stays none.
  ApiEndpoint(std::shared_ptr<SynchronousClient> client,
              std::shared_ptr<AsynchronousClientType> asyncClient, ConfigurationPtr configuration) {
    if (!client) throw runtime::ArgumentNullError("client");
    if (!asyncClient) throw runtime::ArgumentNullError("asyncClient");
    if (!configuration) throw runtime::ArgumentNullError("configuration");
    client_ = std::move(client);
    asyncClient_ = std::move(asyncClient);
    configuration_ = std::move(configuration);
    exceptionFactory_ = PackageConfiguration::DefaultExceptionFactory();
  }

  ApiEndpoint(const ApiEndpoint&) = delete;
  ApiEndpoint& operator=(const ApiEndpoint&) = delete;
  ~ApiEndpoint() override = default;

  // Releases the ApiClient this endpoint made (and through it its HTTP client); else nothing.
  void Dispose() {
    if (apiClient_) apiClient_->Dispose();
  }

  ConfigurationPtr Configuration() const override { return configuration_; }
  void SetConfiguration(ConfigurationPtr value) override { configuration_ = std::move(value); }
  std::optional<std::string> GetBasePath() const override { return configuration_->BasePath(); }
  runtime::ExceptionFactory ExceptionFactory() const override { return exceptionFactory_; }
  void SetExceptionFactory(runtime::ExceptionFactory value) override {
    exceptionFactory_ = std::move(value);
  }

  const std::shared_ptr<PackageApiClient>& ApiClient() const { return apiClient_; }
  void SetApiClient(std::shared_ptr<PackageApiClient> value) { apiClient_ = std::move(value); }
  const std::shared_ptr<AsynchronousClientType>& AsynchronousClient() const { return asyncClient_; }
  void SetAsynchronousClient(std::shared_ptr<AsynchronousClientType> value) {
    asyncClient_ = std::move(value);
  }
  const std::shared_ptr<SynchronousClient>& Client() const { return client_; }
  void SetClient(std::shared_ptr<SynchronousClient> value) { client_ = std::move(value); }

 protected:
  // The blocking form of `operation` with `args` in parameter order.
  template <class R, class... A>
  Response<R> Execute(const Operation<R>& operation, const A&... args) {
    using D = ResponseData<R>;
    runtime::RequestOptions<Package> options = Prepare(operation, args...);
    Response<R> response = runtime::ApiResponseCast<D>(client_->Exchange(
        MethodOf(operation.verb), operation.path, options, configuration_, DecoderOf<D>()));
    if (std::exception_ptr error = Judge(exceptionFactory_, operation.name, response)) {
      std::rethrow_exception(error);
    }
    return response;
  }

  // The asynchronous form: every failure, a missing argument included, ends the task.
  template <class R, class... A>
  async::Task<Response<R>> ExecuteAsync(const Operation<R>& operation,
                                        async::CancellationToken cancellationToken,
                                        const A&... args) {
    using D = ResponseData<R>;
    try {
      runtime::RequestOptions<Package> options = Prepare(operation, args...);
      std::shared_ptr<AsynchronousClientType> client = asyncClient_;
      async::Task<runtime::ApiResponse<std::any>> sent =
          client->ExchangeAsync(MethodOf(operation.verb), operation.path, options, configuration_,
                                std::move(cancellationToken), DecoderOf<D>());
      // The factory of the call's start, since the endpoint may be gone when the answer comes.
      async::Promise<Response<R>> judged;
      sent.OnDone([sent, judged, client, factory = exceptionFactory_, name = operation.name] {
        try {
          Response<R> response = runtime::ApiResponseCast<D>(std::move(sent.Get()));
          if (std::exception_ptr error = Judge(factory, name, response)) {
            judged.SetError(error);
          } else {
            judged.SetValue(std::move(response));
          }
        } catch (...) {
          judged.SetError(std::current_exception());
        }
      });
      return judged.GetTask();
    } catch (...) {
      return async::FromError<Response<R>>(std::current_exception());
    }
  }

  // `X` from `XWithHttpInfo`: the response's data, or nothing for an operation without a result.
  template <class R>
  static R DataOf([[maybe_unused]] Response<R>&& response) {
    if constexpr (!std::is_void_v<R>) return std::move(response.Data());
  }

  // `XAsync` from `XWithHttpInfoAsync`.
  template <class R>
  static async::Task<R> DataOf(async::Task<Response<R>> responses) {
    async::Promise<R> data;
    responses.OnDone([responses, data] {
      try {
        if constexpr (std::is_void_v<R>) {
          responses.Get();
          data.SetValue();
        } else {
          data.SetValue(std::move(responses.Get().Data()));
        }
      } catch (...) {
        data.SetError(std::current_exception());
      }
    });
    return data.GetTask();
  }

 private:
  using Utils = runtime::ClientUtils<Package>;

  static std::shared_ptr<const PackageConfiguration> WithBasePath(
      const std::optional<std::string>& basePath) {
    auto configuration = std::make_shared<PackageConfiguration>();
    configuration->SetBasePath(basePath);
    return configuration;
  }

  static ConfigurationPtr MergedWith(std::shared_ptr<const PackageConfiguration> configuration) {
    return PackageConfiguration::MergeConfigurations(
        runtime::GlobalConfiguration<Package>::Instance(), std::move(configuration));
  }

  void UseOwnClient(ConfigurationPtr configuration) {
    configuration_ = std::move(configuration);
    apiClient_ = std::make_shared<PackageApiClient>(configuration_->BasePath());
    client_ = apiClient_;
    asyncClient_ = apiClient_;
    exceptionFactory_ = PackageConfiguration::DefaultExceptionFactory();
  }

  void UseBorrowedClient(ConfigurationPtr configuration, std::shared_ptr<http::HttpClient> client,
                         std::shared_ptr<http::HttpClientHandler> handler) {
    configuration_ = std::move(configuration);
    apiClient_ = std::make_shared<PackageApiClient>(std::move(client), configuration_->BasePath(),
                                                    std::move(handler));
    client_ = apiClient_;
    asyncClient_ = apiClient_;
    exceptionFactory_ = PackageConfiguration::DefaultExceptionFactory();
  }

  static http::HttpMethod MethodOf(Verb verb) {
    switch (verb) {
      case Verb::kGet:
        return http::HttpMethod::Get();
      case Verb::kPost:
        return http::HttpMethod::Post();
      case Verb::kPut:
        return http::HttpMethod::Put();
      case Verb::kDelete:
        break;
    }
    return http::HttpMethod::Delete();
  }

  // The package decoder of a success answer, with one rule for a success without a body (a 204,
  // or an empty or blank body): a service that sends nothing has not failed, so every result
  // that is not a text is empty. An optional model and any JSON value read as none, a list or a
  // map as empty; a text result keeps the body as it is. The optional text of the text results
  // is the body itself, never a JSON string, and none only when nothing was decoded.
  template <class D>
  static runtime::ResponseDecoder<Package> DecoderOf() {
    if constexpr (std::is_same_v<D, std::string>) {
      return runtime::DecoderFor<Package, D>();
    } else if constexpr (std::is_same_v<D, std::optional<std::string>>) {
      return [](const http::HttpResponseMessage& response,
                const runtime::CustomJsonCodec<Package>& codec) -> std::any {
        return D(codec.template Decode<std::string>(response));
      };
    } else {
      return [](const http::HttpResponseMessage& response,
                const runtime::CustomJsonCodec<Package>& codec) -> std::any {
        if (!response.Content ||
            response.Content->Body.find_first_not_of(" \t\r\n") == std::string::npos) {
          return D{};
        }
        return runtime::DecoderFor<Package, D>()(response, codec);
      };
    }
  }

  // The error the factory makes of `response`, or none.
  template <class D>
  static std::exception_ptr Judge(const runtime::ExceptionFactory& factory, const std::string& name,
                                  const runtime::ApiResponse<D>& response) {
    return factory ? factory(name, response) : nullptr;
  }

  // Values that travel as texts in the path or the query; records and maps travel as the body.
  template <class A>
  static constexpr bool kWireValue =
      std::is_arithmetic_v<A> || std::is_same_v<A, Text> || std::is_same_v<A, runtime::Guid>;

  template <class A>
  static bool IsAbsent(const A& argument) {
    if constexpr (requires { argument.has_value(); }) {
      return !argument.has_value();
    } else {
      return false;
    }
  }

  // The request of one call: the required-argument tests, then the content type, the accepted
  // type, the path, query and body parameters in parameter order, the game identifier and the
  // bearer token. Nothing is sent when a test fails.
  template <class R, class... A>
  runtime::RequestOptions<Package> Prepare(const Operation<R>& operation, const A&... args) const {
    if (operation.parameters.size() != sizeof...(A)) {
      throw std::logic_error(operation.name + ": the table and the call disagree on parameters");
    }
    [[maybe_unused]] std::size_t index = 0;
    (
        [&] {
          const Parameter& parameter = operation.parameters[index++];
          if (IsAbsent(args)) {
            throw runtime::ApiException<Package>(
                400, "Missing required parameter '" + parameter.name + "' when calling " +
                         Derived::kClassName + "->" + operation.name);
          }
        }(),
        ...);

    runtime::RequestOptions<Package> options;
    if (auto contentType = Utils::SelectHeaderContentType(operation.contentTypes)) {
      options.HeaderParameters.Add("Content-Type", *contentType);
    }
    if (auto accept = Utils::SelectHeaderAccept(operation.accepts)) {
      options.HeaderParameters.Add("Accept", *accept);
    }
    index = 0;
    (
        [&] {
          const Parameter& parameter = operation.parameters[index++];
          if constexpr (kWireValue<std::decay_t<decltype(args)>>) {
            if (parameter.place == Place::kPath) {
              options.PathParameters.Set(parameter.name, Utils::ParameterToString(args));
            } else if (parameter.place == Place::kQuery) {
              options.QueryParameters.Add(Utils::ParameterToMultiMap("", parameter.name, args));
            } else {
              throw std::logic_error(operation.name + ": a text or number body");
            }
          } else {
            if (parameter.place != Place::kBody) {
              throw std::logic_error(operation.name + ": a record in the path or query");
            }
            options.Data = args;
          }
        }(),
        ...);

    if (operation.headers != HeaderSteps::kNone) {
      std::optional<std::string> gameId = configuration_->GetApiKeyWithPrefix("X-GAME-ID");
      if (gameId && !gameId->empty()) options.HeaderParameters.Add("X-GAME-ID", *gameId);
    }
    if (operation.headers == HeaderSteps::kGameIdAndBearer) {
      std::optional<std::string> token = configuration_->AccessToken();
      if (token && !token->empty() && !options.HeaderParameters.ContainsKey("Authorization")) {
        options.HeaderParameters.Add("Authorization", "Bearer " + *token);
      }
    }
    return options;
  }

  runtime::ExceptionFactory exceptionFactory_;
  std::shared_ptr<PackageApiClient> apiClient_;
  std::shared_ptr<AsynchronousClientType> asyncClient_;
  std::shared_ptr<SynchronousClient> client_;
  ConfigurationPtr configuration_;
};

}  // namespace backend::services

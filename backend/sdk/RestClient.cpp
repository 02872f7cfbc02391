/*
 * Sends requests relative to a fixed base address, with headers prepared once in the constructor,
 * and gives back the raw answer as a task. Send resolves the endpoint, compares its origin with
 * the base and only then attaches the headers; OnCallerContext wraps an exchange so that its
 * completion returns to the context that asked for it.
 */
#include "backend/sdk/RestClient.h"

#include "backend/runtime/http/HttpHeaders.h"
#include "backend/runtime/http/HttpRequestMessage.h"
#include "backend/runtime/http/Uri.h"
#include "backend/sdk/CallerContext.h"
#include "backend/sdk/UriReference.h"

namespace Tarvo::TarvoApiClient {

RestClient::RestClient(const std::string& baseUrl, const std::string& token,
                       const std::string& gameId)
    : baseAddress_(backend::http::Uri(baseUrl).Text()),
      httpClient_(std::make_shared<backend::http::HttpClient>()) {
  if (!token.empty()) defaultHeaders_.emplace_back("Authorization", "Bearer " + token);
  if (!gameId.empty()) defaultHeaders_.emplace_back("X-GAME-ID", gameId);
  // Checked once here, so that a bad token or identifier fails the construction and not each later
  // request.
  for (const auto& [name, value] : defaultHeaders_)
    backend::http::HttpHeaders::CheckValueIsSafe(name, value);
}

async::Task<RestClient::Response> RestClient::GetAsync(std::string endpoint) {
  return Send(backend::http::HttpMethod::Get(), endpoint, std::nullopt);
}

async::Task<RestClient::Response> RestClient::Send(
    const backend::http::HttpMethod& method, const std::string& endpoint,
    std::optional<backend::http::HttpContent> content) {
  try {
    backend::http::Uri target(UriReference::Resolve(baseAddress_, endpoint));
    // The token and the game's identifier are for the helper's own server alone.
    const backend::http::Uri base(baseAddress_);
    // A relative endpoint keeps the base's origin and passes; an absolute one, or one that begins
    // with "//" and a host, can name another server.
    if (target.Scheme() != base.Scheme() || target.Host() != base.Host() ||
        target.Port() != base.Port()) {
      throw backend::runtime::InvalidOperationError(
          "The endpoint " + target.Text() + " is not on the client's origin " + base.Scheme() +
          "://" + base.Host() + ":" + base.Port() + ".");
    }
    auto request = std::make_shared<backend::http::HttpRequestMessage>(method, std::move(target));
    for (const auto& [name, value] : defaultHeaders_) request->Headers.Add(name, value);
    request->Content = std::move(content);
    return httpClient_->SendAsync(std::move(request));
  } catch (...) {
    // Turns whatever was thrown while building the request into a failed task, so callers handle
    // errors in one place.
    return async::FromError<Response>(std::current_exception());
  }
}

async::Task<RestClient::Response> RestClient::OnCallerContext(async::Task<Response> exchange) {
  // Must be read before suspending, while the calling thread's context is still the current one.
  const CallerContext context = CallerContext::Current();
  Response response = co_await context.Await(exchange);
  co_return response;
}

std::string RestClient::SimpleTypeName(const std::type_info& type) {
  std::string name = boost::core::demangle(type.name());
  // The arguments go first: in "std::vector<ns::Item>" the last "::" lies inside them, while the
  // cut name "std::vector" correctly gives "vector".
  name = name.substr(0, name.find('<'));
  const size_t colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace Tarvo::TarvoApiClient

/*
 * Runs one GET request and folds a body, an HTTP refusal or an exception into a single Result, so
 * the awaiting routine tests a text instead of catching.
 */
#include "backend/sdk/game/WebDownload.h"

#include "backend/runtime/http/HttpClient.h"
#include "backend/runtime/http/ReasonPhrases.h"

namespace game {

// `cancel_` is declared before `result_` and so exists when its token is taken here; swapping the
// members would break this.
WebDownload::WebDownload(const std::string& url)
    : result_(Fetch(std::make_shared<backend::http::HttpClient>(), url, cancel_.Token())) {}

WebDownload::~WebDownload() { cancel_.Cancel(); }

async::Task<WebDownload::Result> WebDownload::Fetch(
    std::shared_ptr<backend::http::HttpClient> client, std::string url,
    async::CancellationToken token) {
  Result result;
  try {
    auto request = std::make_shared<backend::http::HttpRequestMessage>(
        backend::http::HttpMethod::Get(), backend::http::Uri(url));
    auto exchange = client->SendAsync(std::move(request), std::move(token));
    backend::http::HttpResponseMessage response = co_await exchange;
    if (response.IsSuccessStatusCode()) {
      // A success without content leaves both texts empty and still counts as success.
      if (response.Content) result.bytes = std::move(response.Content->Body);
    } else {
      result.error =
          "HTTP/1.1 " + std::to_string(response.StatusCode) + " " +
          response.ReasonPhrase.value_or(backend::http::ReasonPhrases::For(response.StatusCode));
    }
  } catch (const std::exception& e) {
    // An empty error means success, so an exception without a message gets a fixed text.
    result.error = *e.what() ? e.what() : "The download failed.";
  }
  co_return result;
}

}  // namespace game

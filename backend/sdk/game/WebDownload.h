// WebDownload is a one-shot download of a URL, as the engine's web download offers it to a
// frame-driven routine: made, it starts the exchange on the HTTP client's workers; a routine
// awaits Done(), which never fails but carries an error text instead ("HTTP/1.1 404 Not Found",
// or why the exchange failed). Dropping the object cancels an exchange still under way. Main
// thread; the object owns its client and the exchange.
#pragma once

#include <memory>
#include <string>

#include "async/Cancellation.h"
#include "async/Task.h"

namespace backend::http {
class HttpClient;
}

namespace game {

class WebDownload {
 public:
  struct Result {
    std::string error;  // empty when the body came
    std::string bytes;
  };

  explicit WebDownload(const std::string& url);
  ~WebDownload();
  WebDownload(const WebDownload&) = delete;
  WebDownload& operator=(const WebDownload&) = delete;

  const async::Task<Result>& Done() const { return result_; }

 private:
  static async::Task<Result> Fetch(std::shared_ptr<backend::http::HttpClient> client,
                                   std::string url, async::CancellationToken token);

  async::CancellationSource cancel_;
  async::Task<Result> result_;
};

}  // namespace game

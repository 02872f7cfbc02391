/*
 * Validates a websocket address on construction and keeps it with its sub-protocols; no connection
 * is made.
 */
#include "backend/sdk/WebSocketClient.h"

#include <utility>

#include "backend/runtime/Errors.h"

namespace Tarvo::TarvoApiClient {

WebSocketClient::WebSocketClient(std::string url, std::vector<std::string> subProtocols)
    : url_(std::move(url)), subProtocols_(std::move(subProtocols)) {
  const size_t separator = url_.find("://");
  const std::string scheme = url_.substr(0, separator);
  if (separator == std::string::npos || (scheme != "ws" && scheme != "wss") ||
      separator + 3 >= url_.size() || url_[separator + 3] == '/') {
    throw backend::runtime::FormatError("Invalid URI: '" + url_ +
                                        "' is not a ws or wss address with a host.");
  }
}

}  // namespace Tarvo::TarvoApiClient

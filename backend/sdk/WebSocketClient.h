// A websocket client as the platform hands one out: made on a ws or wss address with its
// sub-protocols, and not connected. The facade gives the tournament websocket's address to one;
// nothing in the system opens it. A plain value after construction: any thread may read it.
#pragma once

#include <string>
#include <vector>

namespace Tarvo::TarvoApiClient {

class WebSocketClient {
 public:
  // FormatError for an address that is not ws:// or wss:// with a host.
  explicit WebSocketClient(std::string url, std::vector<std::string> subProtocols = {});

  const std::string& Url() const { return url_; }
  const std::vector<std::string>& SubProtocols() const { return subProtocols_; }
  bool IsConnected() const { return false; }

 private:
  std::string url_;
  std::vector<std::string> subProtocols_;
};

}  // namespace Tarvo::TarvoApiClient

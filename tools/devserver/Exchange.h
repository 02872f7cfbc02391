// One request the stand-in server answered, as tests read it back and the verbose log shows it:
// the operation it was routed to, the request line, headers and body, and the answer's status and
// body. A plain value copied out of the server's log.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devserver {

struct Exchange {
  std::string operation;  // "UserRestControllerApi.Create", "IdentityServer.Token", ...
  std::string method;
  std::string target;  // path and query as sent
  std::vector<std::pair<std::string, std::string>> headers;
  std::string requestBody;
  int status = 0;
  std::string responseBody;  // "(event stream)" for an opened notification stream

  // The first value of the header `name` (any letter case); empty when absent.
  std::string Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
      if (std::equal(key.begin(), key.end(), name.begin(), name.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) ==
                   std::tolower(static_cast<unsigned char>(b));
          })) {
        return value;
      }
    }
    return {};
  }
};

}  // namespace devserver

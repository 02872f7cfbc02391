// The error of an HTTP exchange that failed below HTTP: no connection, a broken transfer, a TLS
// failure. A plain value: any thread may copy or read it.
#pragma once

#include <stdexcept>
#include <string>

namespace backend::http {

class HttpRequestError : public std::runtime_error {
 public:
  explicit HttpRequestError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace backend::http

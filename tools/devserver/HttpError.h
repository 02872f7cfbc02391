// A refusal by one of the stand-in server's operations: the answer's status and the message of
// its error body. Raised by handlers on worker threads and caught by the router.
#pragma once

#include <stdexcept>
#include <string>

namespace devserver {

class HttpError : public std::runtime_error {
 public:
  HttpError(int status, const std::string& message)
      : std::runtime_error(message), status_(status) {}
  int Status() const { return status_; }

 private:
  int status_;
};

}  // namespace devserver

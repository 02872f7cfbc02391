// The error types of the backend SDK: a missing data directory, a failed identity-server request,
// a user-service answer without a user, a refused answer of the generic REST helper, and the SDK's
// general API error; with the message of any caught error for the log. Plain value types: any
// thread may use them.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace Tarvo::TarvoApiClient {

// A directory that does not exist.
class DirectoryNotFoundError : public std::runtime_error {
 public:
  explicit DirectoryNotFoundError(const std::string& message) : std::runtime_error(message) {}
};

// The identity server refused a token request, or answered without a body or an access token.
// The status is the refusal's (0 when the answer came with a success status).
class KeycloakException : public std::runtime_error {
 public:
  explicit KeycloakException(const std::string& message, int statusCode = 0)
      : std::runtime_error(message), statusCode_(statusCode) {}
  int StatusCode() const { return statusCode_; }

 private:
  int statusCode_;
};

// The user service answered a creation without a user record.
class UserCreationException : public std::runtime_error {
 public:
  explicit UserCreationException(const std::string& message) : std::runtime_error(message) {}
};

// An answer of the generic REST helper outside 200 to 299: the message is the answer's body.
class RequestException : public std::runtime_error {
 public:
  RequestException(const std::string& message, int statusCode)
      : std::runtime_error(message), statusCode_(statusCode) {}
  int StatusCode() const { return statusCode_; }

 private:
  int statusCode_;
};

// A failed backend call with its answer's body and status, for callers of the SDK.
class ApiError : public std::runtime_error {
 public:
  explicit ApiError(const std::string& message, std::string responseContent = {},
                    int statusCode = 0)
      : std::runtime_error(message),
        responseContent_(std::move(responseContent)),
        statusCode_(statusCode) {}
  const std::string& ResponseContent() const { return responseContent_; }
  void SetResponseContent(std::string value) { responseContent_ = std::move(value); }
  int StatusCode() const { return statusCode_; }
  void SetStatusCode(int value) { statusCode_ = value; }

 private:
  std::string responseContent_;
  int statusCode_;
};

// The message of a caught error ("Unknown error" for one that is not a std::exception).
inline std::string ErrorMessage(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

}  // namespace Tarvo::TarvoApiClient

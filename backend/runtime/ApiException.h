// The error of a failed API call: an error code (the HTTP status, or a code of the client such as
// 400 or 500), the raw body of the answer and its headers. `ApiExceptionBase` is common to the six
// service packages, so a caller can catch any of them; each package raises its own
// `ApiException<Package>`. Plain values: any thread may copy or read them.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "backend/runtime/Multimap.h"

namespace backend::runtime {

class ApiExceptionBase : public std::runtime_error {
 public:
  ApiExceptionBase() : std::runtime_error("An API call failed.") {}
  ApiExceptionBase(int errorCode, const std::string& message)
      : std::runtime_error(message), errorCode_(errorCode) {}
  ApiExceptionBase(int errorCode, const std::string& message,
                   std::optional<std::string> errorContent,
                   std::shared_ptr<TextMultimap> headers = nullptr)
      : std::runtime_error(message),
        errorCode_(errorCode),
        errorContent_(std::move(errorContent)),
        headers_(std::move(headers)) {}

  int ErrorCode() const { return errorCode_; }
  void SetErrorCode(int code) { errorCode_ = code; }
  const std::optional<std::string>& ErrorContent() const { return errorContent_; }
  // The answer's header multimap itself, or none.
  const std::shared_ptr<TextMultimap>& Headers() const { return headers_; }

 private:
  int errorCode_ = 0;
  std::optional<std::string> errorContent_;
  std::shared_ptr<TextMultimap> headers_;
};

template <class Package>
class ApiException : public ApiExceptionBase {
 public:
  using ApiExceptionBase::ApiExceptionBase;
};

}  // namespace backend::runtime

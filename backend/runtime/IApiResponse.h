// The read view of one HTTP answer that does not name its result type: status, headers, reason
// phrase, cookies, raw body, and the decoded content as an untyped value. The exception factory
// sees answers through it. Not synchronised: an answer is complete before it is handed on and then
// only read, possibly on another thread.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "backend/runtime/Multimap.h"
#include "backend/runtime/http/Cookie.h"

namespace backend::runtime {

class IApiResponse {
 public:
  virtual ~IApiResponse() = default;
  // The declared result type.
  virtual const std::type_info& ResponseType() const = 0;
  // The decoded data as an untyped value; empty when the data is none.
  virtual std::any Content() const = 0;
  virtual int StatusCode() const = 0;
  virtual const std::shared_ptr<TextMultimap>& Headers() const = 0;
  virtual const std::optional<std::string>& ErrorText() const = 0;
  virtual void SetErrorText(std::optional<std::string> text) = 0;
  virtual const std::optional<std::vector<http::Cookie>>& Cookies() const = 0;
  virtual void SetCookies(std::optional<std::vector<http::Cookie>> cookies) = 0;
  virtual const std::optional<std::string>& RawContent() const = 0;
};

}  // namespace backend::runtime

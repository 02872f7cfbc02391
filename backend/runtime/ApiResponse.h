// The typed answer of one call: HTTP status, headers, the decoded data of the result type T, the
// reason phrase (`ErrorText`), cookies and the raw body text. The response keeps the header
// multimap it is given (the same object), so the wrapping can fill it after construction. Not
// synchronised: filled by one flow of control, then only read.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "backend/runtime/IApiResponse.h"

namespace backend::runtime {

namespace detail {
template <class T>
std::any ToAny(const T& value) {
  if constexpr (requires { value == nullptr; }) {
    if (value == nullptr) return {};
  } else if constexpr (requires { value.has_value(); }) {
    if (!value.has_value()) return {};
  }
  if constexpr (std::is_copy_constructible_v<T>) {
    return std::any(value);
  } else {
    return {};
  }
}
}  // namespace detail

template <class T>
class ApiResponse final : public IApiResponse {
 public:
  using DataType = T;

  ApiResponse(int statusCode, std::shared_ptr<TextMultimap> headers, T data,
              std::optional<std::string> rawContent)
      : statusCode_(statusCode),
        headers_(std::move(headers)),
        data_(std::move(data)),
        rawContent_(std::move(rawContent)) {}
  ApiResponse(int statusCode, std::shared_ptr<TextMultimap> headers, T data)
      : ApiResponse(statusCode, std::move(headers), std::move(data), std::nullopt) {}
  ApiResponse(int statusCode, T data, std::optional<std::string> rawContent)
      : ApiResponse(statusCode, nullptr, std::move(data), std::move(rawContent)) {}
  ApiResponse(int statusCode, T data) : ApiResponse(statusCode, std::move(data), std::nullopt) {}

  const T& Data() const { return data_; }
  T& Data() { return data_; }

  const std::type_info& ResponseType() const override { return typeid(T); }
  std::any Content() const override { return detail::ToAny(data_); }
  int StatusCode() const override { return statusCode_; }
  const std::shared_ptr<TextMultimap>& Headers() const override { return headers_; }
  const std::optional<std::string>& ErrorText() const override { return errorText_; }
  void SetErrorText(std::optional<std::string> text) override { errorText_ = std::move(text); }
  const std::optional<std::vector<http::Cookie>>& Cookies() const override { return cookies_; }
  void SetCookies(std::optional<std::vector<http::Cookie>> cookies) override {
    cookies_ = std::move(cookies);
  }
  const std::optional<std::string>& RawContent() const override { return rawContent_; }
  // Hands the body over to a retyped answer without copying it; the text is none afterwards.
  std::optional<std::string> TakeRawContent() { return std::exchange(rawContent_, std::nullopt); }

 private:
  int statusCode_;
  std::shared_ptr<TextMultimap> headers_;
  T data_;
  std::optional<std::string> errorText_;
  std::optional<std::vector<http::Cookie>> cookies_;
  std::optional<std::string> rawContent_;
};

}  // namespace backend::runtime

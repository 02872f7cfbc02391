// One HTTP answer: status, reason phrase, response headers, and the body with its content headers,
// as the HTTP client received it whole. A plain value owned by whoever holds it; `RequestMessage`
// is the request it answers, when one is attached.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backend/runtime/http/HttpContent.h"
#include "backend/runtime/http/HttpHeaders.h"
#include "backend/runtime/http/HttpRequestMessage.h"

namespace backend::http {

struct HttpResponseMessage {
  int StatusCode = 200;
  std::optional<std::string> ReasonPhrase;
  HttpHeaders Headers{HttpHeaders::Kind::Response};
  std::optional<HttpContent> Content;
  std::shared_ptr<const HttpRequestMessage> RequestMessage;

  bool IsSuccessStatusCode() const { return StatusCode >= 200 && StatusCode <= 299; }
};

}  // namespace backend::http

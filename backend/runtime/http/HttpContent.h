// The body of an HTTP message: its bytes and its content headers ("Content-Type" and the rest).
// The factory functions make the bodies the runtime sends: UTF-8 text, raw bytes, a URL-encoded
// form. A plain value: the message that holds it owns it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/runtime/http/HttpHeaders.h"

namespace backend::http {

struct HttpContent {
  std::string Body;
  HttpHeaders Headers{HttpHeaders::Kind::Content};

  // `text` with "Content-Type: <mediaType>; charset=utf-8".
  static HttpContent Text(std::string text, std::string_view mediaType);
  // Raw bytes whose media type must be a bare "type/subtype" (FormatError otherwise).
  static HttpContent Bytes(std::string bytes, std::string_view mediaType);
  // name=value pairs joined by "&", escaped as URI data with "%20" written as "+".
  static HttpContent FormUrlEncoded(const std::vector<std::pair<std::string, std::string>>& fields);

  // Throws FormatError unless `mediaType` is a bare "type/subtype" of tokens.
  static void CheckBareMediaType(std::string_view mediaType);
};

}  // namespace backend::http

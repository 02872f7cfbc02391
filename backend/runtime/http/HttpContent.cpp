/*
 * The factories fill a fresh content object and its Content-Type header, which goes through the
 * validating HttpHeaders::Add, so a media type with a control character raises an error.
 */
#include "backend/runtime/http/HttpContent.h"

#include "backend/runtime/Errors.h"
#include "backend/runtime/UrlEncoding.h"

namespace backend::http {

void HttpContent::CheckBareMediaType(std::string_view mediaType) {
  size_t slash = mediaType.find('/');
  // The split is at the first slash, and a token holds no slash, blank or semicolon, so "a/b/c"
  // and "text/plain; charset=utf-8" both fail.
  if (slash == std::string_view::npos || !HttpHeaders::IsToken(mediaType.substr(0, slash)) ||
      !HttpHeaders::IsToken(mediaType.substr(slash + 1))) {
    throw runtime::FormatError("The format of value '" + std::string(mediaType) +
                               "' is not a media type.");
  }
}

HttpContent HttpContent::Text(std::string text, std::string_view mediaType) {
  HttpContent content;
  content.Body = std::move(text);
  content.Headers.Add("Content-Type", std::string(mediaType) + "; charset=utf-8");
  return content;
}

HttpContent HttpContent::Bytes(std::string bytes, std::string_view mediaType) {
  CheckBareMediaType(mediaType);
  HttpContent content;
  content.Body = std::move(bytes);
  content.Headers.Add("Content-Type", mediaType);
  return content;
}

HttpContent HttpContent::FormUrlEncoded(
    const std::vector<std::pair<std::string, std::string>>& fields) {
  HttpContent content;
  for (const auto& [name, value] : fields) {
    // An empty body marks the first pair. Even an empty name and value leave "=", so later pairs
    // still get their separator.
    if (!content.Body.empty()) content.Body += '&';
    content.Body +=
        runtime::UrlEncoding::FormEncode(name) + "=" + runtime::UrlEncoding::FormEncode(value);
  }
  content.Headers.Add("Content-Type", "application/x-www-form-urlencoded");
  return content;
}

}  // namespace backend::http

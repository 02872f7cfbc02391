// The body of an HTTP message: its bytes and its content headers ("Content-Type" and the rest).
// The factory functions make the bodies the runtime sends: UTF-8 text, raw bytes, a URL-encoded
// form and a multipart form. A plain value: the message that holds it owns it.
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

// Builds a "multipart/form-data" body with a given boundary.
class MultipartFormDataContent {
 public:
  explicit MultipartFormDataContent(std::string boundary);

  // A text part (text/plain; charset=utf-8) under the form field `name`.
  void AddText(const std::string& name, const std::string& value);
  // A file part under the form field `name` with the file name `fileName`; `contentType` must be a
  // bare media type. Names that are empty or blank are argument errors.
  void AddFile(const std::string& name, const std::string& fileName, const std::string& contentType,
               std::string bytes);

  const std::string& Boundary() const { return boundary_; }
  HttpContent Build() const;

 private:
  void AddPart(const std::string& headers, const std::string& body);
  std::string boundary_;
  std::string body_;
};

}  // namespace backend::http

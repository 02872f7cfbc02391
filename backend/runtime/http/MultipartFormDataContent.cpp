/*
 * Finished parts pile up in one string, and Build copies it and adds the closing boundary, so
 * parts may still be added afterwards. The caller must choose a boundary that occurs in no part.
 */
#include "backend/runtime/http/MultipartFormDataContent.h"

#include "backend/runtime/Errors.h"

namespace backend::http {
namespace {

bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

// A quoted-string for a disposition parameter; line breaks and NUL are refused.
std::string Quoted(const std::string& paramName, const std::string& value) {
  HttpHeaders::CheckValueIsSafe("Content-Disposition", value);
  if (Blank(value)) throw runtime::ArgumentError("The value cannot be empty or blank.", paramName);
  std::string out = "\"";
  for (char c : value) {
    // A quote or backslash would otherwise end or alter the quoted string; a"b becomes "a\"b".
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

MultipartFormDataContent::MultipartFormDataContent(std::string boundary)
    : boundary_(std::move(boundary)) {}

void MultipartFormDataContent::AddPart(const std::string& headers, const std::string& body) {
  // The headers arrive with their own final line break, so the one added here forms the blank line
  // that ends them.
  body_ += "--" + boundary_ + "\r\n" + headers + "\r\n" + body + "\r\n";
}

void MultipartFormDataContent::AddText(const std::string& name, const std::string& value) {
  AddPart("Content-Type: text/plain; charset=utf-8\r\nContent-Disposition: form-data; name=" +
              Quoted("name", name) + "\r\n",
          value);
}

void MultipartFormDataContent::AddFile(const std::string& name, const std::string& fileName,
                                       const std::string& contentType, std::string bytes) {
  std::string disposition =
      "form-data; name=" + Quoted("name", name) + "; filename=" + Quoted("fileName", fileName);
  // The type enters the header text unquoted, so the token check is what keeps line breaks out. It
  // runs before AddPart, so a refused file leaves the body unchanged.
  HttpContent::CheckBareMediaType(contentType);
  AddPart("Content-Type: " + contentType + "\r\nContent-Disposition: " + disposition + "\r\n",
          bytes);
}

HttpContent MultipartFormDataContent::Build() const {
  HttpContent content;
  content.Body = body_ + "--" + boundary_ + "--\r\n";
  content.Headers.Add("Content-Type", "multipart/form-data; boundary=\"" + boundary_ + "\"");
  return content;
}

}  // namespace backend::http

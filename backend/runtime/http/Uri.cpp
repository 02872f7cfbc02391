/*
 * The constructor escapes the text first, lets libcurl's URL parser split the result, then keeps
 * plain string copies of the pieces. The curl handle lives only during construction and is
 * released on the throwing paths too.
 */
#include "backend/runtime/http/Uri.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>

#include "backend/runtime/Errors.h"

namespace backend::http {
namespace {

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// libcurl allocates the string, so it is copied and given back with curl_free; a missing part
// comes out empty.
std::string Part(CURLU* url, CURLUPart part, unsigned int flags = 0) {
  char* value = nullptr;
  if (curl_url_get(url, part, &value, flags) != CURLUE_OK || value == nullptr) return {};
  std::string result(value);
  curl_free(value);
  return result;
}

}  // namespace

std::string Uri::Normalize(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    // An existing escape is kept, so normalizing twice changes nothing more: "a b%2f%" becomes
    // "a%20b%2f%25", and "%2" at the end becomes "%252".
    bool validEscape = c == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2]);
    bool unsafe = c <= 0x20 || c >= 0x7f ||
                  std::string_view("\"<>\\^`{|}").find(text[i]) != std::string_view::npos ||
                  (c == '%' && !validEscape);
    if (unsafe) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += text[i];
    }
  }
  return out;
}

Uri::Uri(std::string_view text) : text_(Normalize(text)) {
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  // With flags 0 libcurl guesses no scheme, so "example/path" is refused.
  if (!url || curl_url_set(url.get(), CURLUPART_URL, text_.c_str(), 0) != CURLUE_OK) {
    throw runtime::FormatError("Invalid URI: the text '" + text_ + "' is not an absolute URI.");
  }
  scheme_ = Part(url.get(), CURLUPART_SCHEME);
  // libcurl can also parse other schemes it supports, such as ftp.
  if (scheme_ != "http" && scheme_ != "https") {
    throw runtime::FormatError("Invalid URI: the scheme of '" + text_ + "' is not http or https.");
  }
  host_ = Part(url.get(), CURLUPART_HOST);
  for (char& c : host_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  port_ = Part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  path_ = Part(url.get(), CURLUPART_PATH);
  if (path_.empty()) path_.assign(1, '/');
}

}  // namespace backend::http

// The three escapings of the REST runtime: URI data (RFC 3986: unreserved characters stay, every
// other byte of the UTF-8 text becomes "%" and two upper-case hexadecimal digits), the form-URL
// encoding of the default user agent, and the names and values of a URL-encoded form body.
// Stateless: any thread may call them.
#pragma once

#include <string>
#include <string_view>

namespace backend::runtime {

class UrlEncoding {
 public:
  // Letters, digits, "-", ".", "_" and "~" stay; "a b/c" gives "a%20b%2Fc".
  static std::string EscapeDataString(std::string_view text);

  // Letters, digits, "-", "_", ".", "!", "*", "(" and ")" stay, a blank becomes "+".
  static std::string UrlEncode(std::string_view text);

  // A name or value of a URL-encoded form: URI data escaping with "%20" written as "+".
  static std::string FormEncode(std::string_view text);
};

}  // namespace backend::runtime

// An absolute http or https URI, checked and taken apart when it is made. Characters that may not
// stand in a URI (blanks, control characters, bytes outside ASCII, a stray "%") are escaped as
// "%" and two upper-case hexadecimal digits first, so the text sent is always one valid URI.
// Immutable: any thread may read it.
#pragma once

#include <string>
#include <string_view>

namespace backend::http {

class Uri {
 public:
  // Raises FormatError for a text that is not an absolute http or https URI.
  explicit Uri(std::string_view text);

  const std::string& Text() const { return text_; }
  const std::string& Scheme() const { return scheme_; }
  // Lower case.
  const std::string& Host() const { return host_; }
  // The port, the scheme's default when the URI names none ("443" for https).
  const std::string& Port() const { return port_; }
  // "/" when the URI has no path.
  const std::string& Path() const { return path_; }

  // The escaping applied by the constructor.
  static std::string Normalize(std::string_view text);

 private:
  std::string text_;
  std::string scheme_;
  std::string host_;
  std::string port_;
  std::string path_;
};

}  // namespace backend::http

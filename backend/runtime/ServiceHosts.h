// The settings of the backend: hosts, each an origin (scheme, host and port; https when no scheme
// is given) under a setting name such as "backend_user_host", and plain texts such as the identity
// server's realm. A value set by the program wins; otherwise the environment variable VANTORA_ +
// the name in upper case; otherwise the built-in default. Any thread may call; values are read
// when a configuration or a client is made.
#pragma once

#include <string>
#include <string_view>

namespace backend::runtime {

class ServiceHosts {
 public:
  // Sets (or, with an empty value, clears) the value of a setting for the rest of the process.
  static void Set(std::string_view setting, std::string_view value);

  // The value of `setting` as it is given.
  static std::string Text(std::string_view setting, std::string_view defaultValue);

  // The origin of `setting`, without a trailing slash.
  static std::string Origin(std::string_view setting, std::string_view defaultValue);

  // "host:port" becomes "https://host:port"; a trailing slash is dropped.
  static std::string NormalizeOrigin(std::string_view value);
};

}  // namespace backend::runtime

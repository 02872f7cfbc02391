// One HTTP cookie record: name, value, path and domain, with its secure and HTTP-only flags and an
// optional expiry. A plain value: any thread may copy it; the cookie store keeps its own copies.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace backend::http {

struct Cookie {
  std::string Name;
  std::string Value;
  // "/" when empty.
  std::string Path;
  // The host or domain the cookie belongs to; empty means the host of the request it came with.
  std::string Domain;
  bool Secure = false;
  bool HttpOnly = false;
  std::optional<std::chrono::system_clock::time_point> Expires;

  bool operator==(const Cookie&) const = default;
};

}  // namespace backend::http

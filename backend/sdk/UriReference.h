// Resolves a URI reference against a base address by the rules of RFC 3986 (section 5.2): a
// relative path replaces the last segment of the base path, "." and ".." segments are removed,
// an absolute reference stands for itself. Stateless: any thread may call it.
#pragma once

#include <string>
#include <string_view>

namespace Tarvo::TarvoApiClient {

class UriReference {
 public:
  // `base` must be absolute (a scheme and "//" authority).
  static std::string Resolve(std::string_view base, std::string_view reference);
};

}  // namespace Tarvo::TarvoApiClient

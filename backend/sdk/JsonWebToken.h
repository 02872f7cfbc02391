// Reads the payload of a JSON Web Token (RFC 7519) without verifying its signature: the claims of
// the second of its three Base64url parts. The SDK only looks at the expiry claim of its own
// access token, so no signature or other claim is checked. Stateless: any thread may call it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "json/Value.h"

namespace Tarvo::TarvoApiClient {

class JsonWebTokenError : public std::runtime_error {
 public:
  explicit JsonWebTokenError(const std::string& message) : std::runtime_error(message) {}
};

class JsonWebToken {
 public:
  // The payload's claims; JsonWebTokenError when the text is not three dot-separated parts whose
  // second is Base64url (with or without padding) of a JSON object.
  static json::Object DecodePayload(std::string_view token);

  // Base64url of RFC 4648 (section 5), padding optional.
  static std::string DecodeBase64Url(std::string_view text);
};

}  // namespace Tarvo::TarvoApiClient

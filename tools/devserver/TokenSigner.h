// Makes and checks the JSON Web Tokens of the stand-in identity server: a header naming HS256, the
// claims, and an HMAC-SHA256 signature over both with the server's key, each part Base64url
// without padding. Immutable after construction: any thread may sign and verify at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "json/Value.h"

namespace devserver {

class TokenSigner {
 public:
  explicit TokenSigner(std::string key);

  std::string Sign(const json::Object& claims) const;
  // The claims of a token signed with this key; none for any other text.
  std::optional<json::Object> Verify(std::string_view token) const;

  static std::string Base64UrlEncode(std::string_view bytes);
  // None when `text` holds a character outside the Base64url alphabet or has an impossible length.
  static std::optional<std::string> Base64UrlDecode(std::string_view text);

 private:
  std::string Mac(std::string_view data) const;

  std::string key_;
};

}  // namespace devserver

/*
 * Builds and checks signed tokens of the form header.claims.signature. Sign encodes the first two
 * parts and adds the MAC of that text. Verify computes the MAC again over the text as received,
 * and reads the claims once the signature matches. Both go through Mac, which needs just the fixed
 * key.
 */
#include "tools/devserver/TokenSigner.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <boost/json/serialize.hpp>
#include <stdexcept>

#include "foundation/Base64.h"
#include "foundation/ProtectedTextErrors.h"
#include "json/Serializer.h"

namespace devserver {

using Tarvo::TarvoLibs::Utils::Base64;
using Tarvo::TarvoLibs::Utils::Base64Error;

TokenSigner::TokenSigner(std::string key) : key_(std::move(key)) {}

std::string TokenSigner::Sign(const json::Object& claims) const {
  // The MAC covers the encoded text with its dot, not the raw JSON, so checking a token does not
  // depend on how its JSON was written.
  const std::string signedPart = Base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})") + "." +
                                 Base64UrlEncode(boost::json::serialize(claims));
  return signedPart + "." + Base64UrlEncode(Mac(signedPart));
}

// Checks the form and the signature, not what the claims say: an expiry time, for one, is left to
// the caller. The header part is not decoded, and HMAC-SHA256 is used whatever it names.
std::optional<json::Object> TokenSigner::Verify(std::string_view token) const {
  const std::size_t first = token.find('.');
  const std::size_t second = token.rfind('.');
  // Rejects text with no dot or just one. With more than two, the middle part holds a dot, which
  // Base64url does not allow, so decoding fails.
  if (first == std::string_view::npos || first == second) return std::nullopt;
  const std::optional<std::string> signature = Base64UrlDecode(token.substr(second + 1));
  const std::string expected = Mac(token.substr(0, second));
  // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both.
  // Its running time does not depend on where they differ.
  if (!signature || signature->size() != expected.size() ||
      CRYPTO_memcmp(signature->data(), expected.data(), expected.size()) != 0) {
    return std::nullopt;
  }
  const std::optional<std::string> payload =
      Base64UrlDecode(token.substr(first + 1, second - first - 1));
  if (!payload) return std::nullopt;
  try {
    json::Value claims = json::Serializer::Parse(*payload);
    // Text such as [1] is valid JSON but holds no named claims.
    if (!claims.is_object()) return std::nullopt;
    return std::move(claims.as_object());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string TokenSigner::Mac(std::string_view data) const {
  unsigned char out[EVP_MAX_MD_SIZE];
  std::size_t length = 0;
  if (EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, key_.data(), key_.size(),
                reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, sizeof out,
                &length) == nullptr) {
    throw std::runtime_error("HMAC-SHA256 is not available");
  }
  // The MAC is raw bytes and may contain zeros, so the length is passed explicitly. SHA-256 gives
  // 32 bytes, fewer than the buffer holds.
  return std::string(reinterpret_cast<const char*>(out), length);
}

std::string TokenSigner::Base64UrlEncode(std::string_view bytes) {
  return Base64::EncodeUrl(bytes);
}

std::optional<std::string> TokenSigner::Base64UrlDecode(std::string_view text) {
  try {
    return Base64::DecodeUrl(text);
  } catch (const Base64Error&) {
    return std::nullopt;
  }
}

}  // namespace devserver

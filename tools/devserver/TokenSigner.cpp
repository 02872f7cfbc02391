#include "tools/devserver/TokenSigner.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <boost/json/serialize.hpp>
#include <stdexcept>

#include "json/Serializer.h"

namespace devserver {

TokenSigner::TokenSigner(std::string key) : key_(std::move(key)) {}

std::string TokenSigner::Sign(const json::Object& claims) const {
  const std::string signedPart = Base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})") + "." +
                                 Base64UrlEncode(boost::json::serialize(claims));
  return signedPart + "." + Base64UrlEncode(Mac(signedPart));
}

std::optional<json::Object> TokenSigner::Verify(std::string_view token) const {
  const std::size_t first = token.find('.');
  const std::size_t second = token.rfind('.');
  if (first == std::string_view::npos || first == second) return std::nullopt;
  const std::optional<std::string> signature = Base64UrlDecode(token.substr(second + 1));
  const std::string expected = Mac(token.substr(0, second));
  if (!signature || signature->size() != expected.size() ||
      CRYPTO_memcmp(signature->data(), expected.data(), expected.size()) != 0) {
    return std::nullopt;
  }
  const std::optional<std::string> payload =
      Base64UrlDecode(token.substr(first + 1, second - first - 1));
  if (!payload) return std::nullopt;
  try {
    json::Value claims = json::Serializer::Parse(*payload);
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
  return std::string(reinterpret_cast<const char*>(out), length);
}

std::string TokenSigner::Base64UrlEncode(std::string_view bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  text.resize(written);
  while (!text.empty() && text.back() == '=') text.pop_back();
  for (char& c : text) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  return text;
}

std::optional<std::string> TokenSigner::Base64UrlDecode(std::string_view text) {
  if (text.size() % 4 == 1) return std::nullopt;
  std::string standard(text);
  for (char& c : standard) {
    if (c == '-') {
      c = '+';
    } else if (c == '_') {
      c = '/';
    } else if (c == '+' || c == '/' || c == '=') {
      return std::nullopt;
    }
  }
  const std::size_t padding = (4 - standard.size() % 4) % 4;
  standard.append(padding, '=');
  std::string bytes(standard.size() / 4 * 3, '\0');
  const int length =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                      reinterpret_cast<const unsigned char*>(standard.data()), standard.size());
  if (length < 0) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(length) - padding);
  return bytes;
}

}  // namespace devserver

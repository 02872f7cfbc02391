/*
 * Extracts the claims from a dotted token in three steps: cut out the middle part, decode it from
 * Base64url, parse it as a JSON object. Failures of decoding and parsing are rethrown as
 * JsonWebTokenError, so callers have one type to catch.
 */
#include "backend/sdk/JsonWebToken.h"

#include <exception>

#include "foundation/Base64.h"
#include "json/Serializer.h"

namespace Tarvo::TarvoApiClient {

std::string JsonWebToken::DecodeBase64Url(std::string_view text) {
  try {
    return Tarvo::TarvoLibs::Utils::Base64::DecodeUrl(text);
  } catch (const std::exception&) {
    throw JsonWebTokenError("Not a Base64url text");
  }
}

json::Object JsonWebToken::DecodePayload(std::string_view token) {
  const size_t first = token.find('.');
  // A missing first dot is carried over as npos, because npos + 1 would wrap to 0.
  const size_t second = first == std::string_view::npos ? first : token.find('.', first + 1);
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos)
    throw JsonWebTokenError("A JSON Web Token has three parts separated by dots");
  // For "aa.bbb.c" first is 2 and second is 6, so substr(3, 3) gives "bbb".
  const std::string payload = DecodeBase64Url(token.substr(first + 1, second - first - 1));
  json::Value claims;
  try {
    claims = json::Serializer::Parse(payload);
  } catch (const std::exception&) {
    throw JsonWebTokenError("The token's payload is not JSON");
  }
  if (!claims.is_object()) throw JsonWebTokenError("The token's payload is not a JSON object");
  return std::move(claims.as_object());
}

}  // namespace Tarvo::TarvoApiClient

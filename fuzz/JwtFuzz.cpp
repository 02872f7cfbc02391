// The token payload decoder on any text: claims or a JsonWebTokenError.
#include <string_view>

#include "backend/sdk/JsonWebToken.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    Tarvo::TarvoApiClient::JsonWebToken::DecodePayload(text);
  } catch (const Tarvo::TarvoApiClient::JsonWebTokenError&) {
  }
  try {
    Tarvo::TarvoApiClient::JsonWebToken::DecodeBase64Url(text);
  } catch (const Tarvo::TarvoApiClient::JsonWebTokenError&) {
  }
  return 0;
}

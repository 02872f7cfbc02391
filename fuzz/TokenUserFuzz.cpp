// The SDK's token and user files on any bytes (the input holds the token file, a NUL, then the
// user file): reading them never fails (an unreadable one is moved aside and counts as none),
// and what they read as saves and reads back the same. The files live in a folder of their own
// under the temporary folder.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "backend/sdk/Authentication.h"
#include "backend/sdk/TokenData.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/SdkFolder.h"
#include "json/Serializer.h"

namespace {

using Tarvo::TarvoApiClient::Authentication;
using Tarvo::TarvoApiClient::TokenData;

void Put(const char* name, std::string_view text) {
  if (text.empty()) return;
  std::ofstream(fuzz::SdkFolder().Path() / name, std::ios::binary).write(text.data(), text.size());
}

void CheckTokens(std::string_view text) {
  TokenData tokens;
  try {
    tokens = TokenData::FromJson(text);
  } catch (const std::exception&) {
    return;
  }
  const TokenData again = TokenData::FromJson(tokens.ToJson());
  if (again.AccessToken != tokens.AccessToken || again.RefreshToken != tokens.RefreshToken)
    std::abort();
  const auto now = std::chrono::system_clock::now();
  tokens.IsExpired(now);
  tokens.IsExpired(std::chrono::system_clock::time_point::min());
  tokens.IsExpired(std::chrono::system_clock::time_point::max());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = std::min(input.find('\0'), input.size());
  const std::string_view tokenText = input.substr(0, cut);
  const std::string_view userText = input.substr(std::min(cut + 1, input.size()));
  fuzz::SdkFolder().Clear();
  Put(Authentication::TokenDataFileName, tokenText);
  Put(Authentication::UserDataFileName, userText);
  CheckTokens(tokenText);

  Authentication& authentication = Authentication::Instance();
  const std::string access = authentication.AccessToken();
  if (authentication.Authenticated() != !access.empty()) std::abort();
  authentication.RefreshToken();
  authentication.IsTokenExpired();
  const Authentication::UserRecord user = authentication.User();
  if (authentication.HasUser()) {
    authentication.SaveUser(user);
    if (json::Serializer::Write(authentication.User()) != json::Serializer::Write(user))
      std::abort();
  }
  return 0;
}

// The token pair of the identity server, as its answer carries it and as the SDK keeps it in
// "tokenData.dat": an access token (a JSON Web Token) and a refresh token, both the empty text in
// a new pair. Written with snake_case names ("access_token", "refresh_token") and indented; a
// token that is none is left out under the SDK's JSON defaults. A plain value: one thread at a
// time.
#pragma once

#include <boost/describe/class.hpp>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Tarvo::TarvoApiClient {

class TokenData {
 public:
  std::optional<std::string> AccessToken = std::string();
  std::optional<std::string> RefreshToken = std::string();

  // The pair that `text` holds: members matched in snake_case in any letter case, unknown ones
  // skipped, a missing or null token the empty text, the JSON null a new pair. json::Error for a
  // text that is not JSON.
  static TokenData FromJson(std::string_view text);
  std::string ToJson() const;

  // True when the access token counts as expired at `dateTime`: at or after its "exp" claim
  // (seconds since 1970 UTC, rounded half to even), and also when it has no "exp", is not a JSON
  // Web Token or holds an "exp" that is no number in the range of dates.
  bool IsExpired(std::chrono::system_clock::time_point dateTime) const;
  bool IsExpired() const;

  // The reader's last step: a token left none becomes the empty text.
  void AfterJsonRead();
};
BOOST_DESCRIBE_STRUCT(TokenData, (), (AccessToken, RefreshToken))

}  // namespace Tarvo::TarvoApiClient

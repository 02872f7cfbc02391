#include "backend/sdk/TokenData.h"

#include <cmath>
#include <exception>

#include "backend/sdk/JsonWebToken.h"
#include "json/Serializer.h"

namespace Tarvo::TarvoApiClient {
namespace {

const json::Settings kSnakeCase{.naming = json::NamingPolicy::kSnakeCase};

// The seconds since 1970 of 0001-01-01T00:00:00Z and of 9999-12-31T23:59:59Z.
constexpr double kFirstSecond = -62135596800.0;
constexpr double kLastSecond = 253402300799.0;

}  // namespace

TokenData TokenData::FromJson(std::string_view text) {
  std::optional<TokenData> pair =
      json::Serializer::Read<std::optional<TokenData>>(text, kSnakeCase);
  return pair ? *pair : TokenData();
}

std::string TokenData::ToJson() const {
  return json::Serializer::Write(
      *this, {.naming = json::NamingPolicy::kSnakeCase, .formatting = json::Formatting::kIndented});
}

void TokenData::AfterJsonRead() {
  if (!AccessToken) AccessToken = std::string();
  if (!RefreshToken) RefreshToken = std::string();
}

bool TokenData::IsExpired(std::chrono::system_clock::time_point dateTime) const {
  try {
    const json::Object claims = JsonWebToken::DecodePayload(AccessToken.value_or(""));
    const json::Value* exp = claims.if_contains("exp");
    if (exp == nullptr || !exp->is_number()) return true;
    // Rounds to the nearest whole second, halves to even (the default rounding mode).
    const double seconds = std::nearbyint(exp->to_number<double>());
    if (!(seconds >= kFirstSecond && seconds <= kLastSecond)) return true;
    // In whole seconds: the time points of year 1 or 9999 do not fit the clock's nanoseconds.
    return std::chrono::floor<std::chrono::seconds>(dateTime).time_since_epoch().count() >=
           static_cast<long long>(seconds);
  } catch (const std::exception&) {
    return true;
  }
}

bool TokenData::IsExpired() const { return IsExpired(std::chrono::system_clock::now()); }

}  // namespace Tarvo::TarvoApiClient

// The player profile that tournament notifications carry: display name and avatar address, both
// the empty text in a new profile. Distinct from the service packages' profile models. Plain
// data: one thread at a time.
#pragma once

#include <boost/describe/class.hpp>
#include <optional>
#include <string>

namespace Tarvo::TarvoApiClient {

struct Profile {
  // The record's text form in the listener's log lines (it has no text of its own).
  static constexpr const char* kTypeName = "Tarvo.TarvoApiClient.Profile";

  std::optional<std::string> DisplayName = std::string();
  std::optional<std::string> AvatarIconUrl = std::string();

  // A member the text leaves out keeps its initial empty text.
  void AfterJsonRead() {
    if (!DisplayName) DisplayName = std::string();
    if (!AvatarIconUrl) AvatarIconUrl = std::string();
  }
};
BOOST_DESCRIBE_STRUCT(Profile, (), (DisplayName, AvatarIconUrl))

}  // namespace Tarvo::TarvoApiClient

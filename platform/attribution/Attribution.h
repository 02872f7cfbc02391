// Attribution is the record the attribution SDK keeps of how this installation came to the game:
// the tracker, the ad network and campaign, the ad group and creative, the click label, the cost
// of the install and the social network's install referrer. A plain value; texts the SDK has no
// value for are empty, and a cost it has none for is none.
#pragma once

#include <optional>
#include <string>

namespace platform::attribution {

struct Attribution {
  std::string trackerToken;
  std::string trackerName;
  std::string network;
  std::string campaign;
  std::string adgroup;
  std::string creative;
  std::string clickLabel;
  std::string costType;
  std::optional<double> costAmount;
  std::string costCurrency;
  std::string fbInstallReferrer;

  friend bool operator==(const Attribution&, const Attribution&) = default;
};

}  // namespace platform::attribution

// AttributionSdk stands in for the attribution SDK: it takes events by their token (with a
// transaction identifier, by which the service drops repeats) and records each as a line
// {"token", "transactionId", "time"} of "attribution.jsonl" in the data directory. Main thread
// only; the record is process-wide.
#pragma once

#include <boost/json/object.hpp>
#include <string_view>
#include <vector>

namespace platform::attribution {

class AttributionSdk {
 public:
  static void TrackEvent(std::string_view token, std::string_view transactionId);
  // The events recorded in the current data directory, oldest first.
  static std::vector<boost::json::object> Events();
};

}  // namespace platform::attribution

// ShareSheet stands in for the phone's native share sheet: a share hands over a text and a title,
// which it records as a line {"title", "text", "time"} of "shares.jsonl" in the data directory
// and names in one log line, as the sheet would offer them to the player's apps. Main thread
// only; the record is process-wide.
#pragma once

#include <boost/json/object.hpp>
#include <string_view>
#include <vector>

namespace platform::share {

class ShareSheet {
 public:
  static void Share(std::string_view text, std::string_view title);
  // The shares recorded in the current data directory, oldest first.
  static std::vector<boost::json::object> Shares();
};

}  // namespace platform::share

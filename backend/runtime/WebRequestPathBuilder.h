// Builds the URI of one request: the client's base URL, then the path template with every
// "{name}" placeholder replaced by its escaped value, then the query pairs ("name=escaped value",
// names as given) joined by "&". Made for one request and used by one thread.
#pragma once

#include <string>

#include "backend/runtime/Multimap.h"
#include "backend/runtime/OrderedDictionary.h"

namespace backend::runtime {

class WebRequestPathBuilder {
 public:
  WebRequestPathBuilder(std::string baseUrl, std::string path);

  // A value that is "." or ".." as a whole is an argument error: it would climb the path.
  void AddPathParameters(const OrderedDictionary<std::string>& parameters);
  void AddQueryParameters(const TextMultimap& parameters);
  // Base URL and path joined as they stand; no "?" without query pairs.
  std::string GetFullUri() const;

 private:
  std::string baseUrl_;
  std::string path_;
  std::string query_ = "?";
};

}  // namespace backend::runtime

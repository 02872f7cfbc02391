// The standard descriptions of HTTP status codes, for answers that carry no reason phrase.
// Stateless: any thread may call it.
#pragma once

#include <string>

namespace backend::http {

class ReasonPhrases {
 public:
  // "Not Found" for 404; empty for a code without a standard description.
  static std::string For(int statusCode);
};

}  // namespace backend::http

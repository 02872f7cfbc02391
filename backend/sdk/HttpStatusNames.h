// The names of HTTP status codes as one word each ("Unauthorized" for 401, "BadRequest" for 400),
// for the identity-server client's error messages; a code without a name prints as its number.
// Stateless: any thread may call it.
#pragma once

#include <string>

namespace Tarvo::TarvoApiClient {

class HttpStatusNames {
 public:
  static std::string Name(int statusCode);
};

}  // namespace Tarvo::TarvoApiClient

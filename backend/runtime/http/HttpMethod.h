// An HTTP request method by name ("GET", "PATCH"). The seven standard methods have shared
// constants; any other name makes a new method. Immutable: any thread may use it.
#pragma once

#include <string>
#include <utility>

namespace backend::http {

class HttpMethod {
 public:
  explicit HttpMethod(std::string method) : method_(std::move(method)) {}

  const std::string& Method() const { return method_; }
  bool operator==(const HttpMethod& other) const { return method_ == other.method_; }

  static const HttpMethod& Get();
  static const HttpMethod& Post();
  static const HttpMethod& Put();
  static const HttpMethod& Delete();
  static const HttpMethod& Head();
  static const HttpMethod& Options();
  static const HttpMethod& Patch();

 private:
  std::string method_;
};

}  // namespace backend::http

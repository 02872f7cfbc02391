// The identity providers that a social login can be pointed at: five fixed instances, each with
// the name the social-login page takes as its hint. Immutable: any thread may read them.
#pragma once

#include <string>

namespace Tarvo::TarvoApiClient {

class Idp {
 public:
  static const Idp Google;
  static const Idp Facebook;
  static const Idp Apple;
  static const Idp Twitter;
  static const Idp Instagram;

  Idp(const Idp&) = delete;
  Idp& operator=(const Idp&) = delete;

  const std::string Name;

 private:
  explicit Idp(std::string name) : Name(std::move(name)) {}
};

}  // namespace Tarvo::TarvoApiClient

// The cookie store of an HTTP client handler: cookies given with requests and those set by answers,
// matched to a URI by domain, path, scheme and expiry in the manner of RFC 6265. Not synchronised:
// the handler guards it with its lock.
#pragma once

#include <string>
#include <vector>

#include "backend/runtime/http/Cookie.h"
#include "backend/runtime/http/Uri.h"

namespace backend::http {

class CookieContainer {
 public:
  // The jar's bounds, as the platform's cookie store has them; past them the oldest cookie goes.
  static constexpr size_t kPerDomainCapacity = 20;
  static constexpr size_t kCapacity = 300;

  // Stores `cookie` for `uri`: an empty domain (or any domain on an IP-address host) makes it a
  // cookie of the URI's host alone, an empty path makes it "/". A cookie with the same name,
  // domain and path is replaced. A name or value holding ";", "," or a control character is an
  // ArgumentError.
  void Add(const Uri& uri, Cookie cookie);
  // Stores the cookie of one "Set-Cookie" value received from `uri`; a malformed value, a name or
  // value holding ",", or a domain that does not cover the URI's host is ignored. A domain on an
  // IP-address host leaves the cookie host-only.
  void SetCookies(const Uri& uri, const std::string& setCookie);

  // The cookies that apply to `uri`, longer paths first.
  std::vector<Cookie> GetCookies(const Uri& uri) const;
  // "name=value; name2=value2" for `uri`, or empty.
  std::string GetCookieHeader(const Uri& uri) const;

 private:
  struct Entry {
    Cookie cookie;
    bool hostOnly = false;
  };
  void Store(Entry entry);
  std::vector<Entry> entries_;
};

}  // namespace backend::http

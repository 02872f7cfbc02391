/*
 * Keeps cookies in one list in creation order and filters it for each request URI. Add (caller's
 * cookies, throws on bad text) and SetCookies (received header values, drops bad ones silently)
 * both bring name, domain and path into one form and pass an Entry to Store, which uses those
 * three as the key. Domain is filled in even for a cookie of one host, so hostOnly must travel
 * with the entry to tell whether subdomains match. GetCookieHeader only formats what GetCookies
 * selects.
 */
#include "backend/runtime/http/CookieContainer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string_view>

#include "backend/runtime/Errors.h"
#include "backend/runtime/http/HttpHeaders.h"

namespace backend::http {
namespace {

// The cast matters: std::tolower is undefined for negative values, which bytes above 0x7f have
// where char is signed.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The directory of the request path (RFC 6265, 5.1.4).
std::string DefaultPath(const std::string& path) {
  if (path.empty() || path[0] != '/') return "/";
  // "/a/b" gives "/a", "/a/b/" gives "/a/b", and "/a" gives "/".
  size_t last = path.rfind('/');
  return last == 0 ? "/" : path.substr(0, last);
}

bool DomainMatches(const std::string& host, const std::string& domain, bool hostOnly) {
  if (host == domain) return true;
  return !hostOnly && host.size() > domain.size() &&
         host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
         host[host.size() - domain.size() - 1] == '.';
}

// A cookie path of "/a" covers "/a/b" but not "/ab". Past the first two tests the request path is
// longer than the cookie path, so the index is in range; back() needs a non-empty cookie path,
// which Add and SetCookies ensure.
bool PathMatches(const std::string& requestPath, const std::string& cookiePath) {
  if (requestPath == cookiePath) return true;
  if (requestPath.compare(0, cookiePath.size(), cookiePath) != 0) return false;
  return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

// A ";" or "," would end the pair in the "Cookie" header and start a smuggled one.
bool SafeCookieText(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char ch) {
    // Compared as unsigned, since a UTF-8 byte above 0x7f could otherwise be negative and count as
    // a control character.
    auto c = static_cast<unsigned char>(ch);
    return c < 0x20 || c == 0x7f || ch == ';' || ch == ',';
  });
}

// A domain attribute cannot widen a cookie of an IP address: it stays the host's alone.
bool IsIpAddress(const std::string& host) {
  if (host.find(':') != std::string::npos) return true;
  return !host.empty() && host.find_first_not_of("0123456789.") == std::string::npos;
}

// A cookie without an expiry never expires here. An expiry equal to the present counts as past, so
// "Max-Age=0" is expired by the time Store looks.
bool Expired(const Cookie& c) {
  return c.Expires && *c.Expires <= std::chrono::system_clock::now();
}

}  // namespace

void CookieContainer::Add(const Uri& uri, Cookie cookie) {
  HttpHeaders::CheckValueIsSafe("Cookie", cookie.Name + cookie.Value + cookie.Domain + cookie.Path);
  if (!SafeCookieText(cookie.Name) || !SafeCookieText(cookie.Value)) {
    throw runtime::ArgumentError("The name or value of the cookie '" + cookie.Name +
                                     "' holds a ';', a ',' or a control character.",
                                 "cookie");
  }
  Entry entry;
  entry.hostOnly = cookie.Domain.empty() || IsIpAddress(uri.Host());
  std::string domain = Lower(cookie.Domain);
  // ".shop" and "shop" must become the same text, because Store compares domains exactly and
  // DomainMatches supplies the dot itself.
  if (!domain.empty() && domain[0] == '.') domain.erase(0, 1);
  cookie.Domain = entry.hostOnly ? uri.Host() : domain;
  if (cookie.Path.empty()) cookie.Path.assign(1, '/');
  entry.cookie = std::move(cookie);
  Store(std::move(entry));
}

void CookieContainer::SetCookies(const Uri& uri, const std::string& setCookie) {
  std::string_view rest(setCookie);
  size_t semi = rest.find(';');
  std::string_view pair = rest.substr(0, semi);
  // Only the first "=" splits the pair, so "a=b=c" has the name "a" and the value "b=c".
  size_t eq = pair.find('=');
  if (eq == std::string_view::npos) return;
  Entry entry;
  entry.cookie.Name = HttpHeaders::TrimBlanks(pair.substr(0, eq));
  entry.cookie.Value = HttpHeaders::TrimBlanks(pair.substr(eq + 1));
  if (entry.cookie.Name.empty() || !SafeCookieText(entry.cookie.Name) ||
      !SafeCookieText(entry.cookie.Value)) {
    return;
  }
  // These defaults hold unless a usable Domain or Path attribute below replaces them.
  entry.hostOnly = true;
  entry.cookie.Domain = uri.Host();
  entry.cookie.Path = DefaultPath(uri.Path());
  bool maxAgeSeen = false;
  // semi already points past the current attribute when the body runs, so a "continue" moves on to
  // the next one; the last attribute leaves it at npos and ends the loop.
  while (semi != std::string_view::npos) {
    rest = rest.substr(semi + 1);
    semi = rest.find(';');
    std::string_view attribute = rest.substr(0, semi);
    size_t aeq = attribute.find('=');
    std::string name = Lower(HttpHeaders::TrimBlanks(attribute.substr(0, aeq)));
    std::string value =
        aeq == std::string_view::npos ? "" : HttpHeaders::TrimBlanks(attribute.substr(aeq + 1));
    if (name == "domain" && !value.empty()) {
      std::string domain = Lower(value);
      if (domain[0] == '.') domain.erase(0, 1);
      if (!DomainMatches(uri.Host(), domain, false)) return;
      if (IsIpAddress(uri.Host())) continue;
      entry.cookie.Domain = domain;
      entry.hostOnly = false;
    } else if (name == "path") {
      entry.cookie.Path = (!value.empty() && value[0] == '/') ? value : DefaultPath(uri.Path());
    } else if (name == "max-age") {
      char* end = nullptr;
      long long seconds = std::strtoll(value.c_str(), &end, 10);
      // A partly numeric value such as "10s" is ignored. The empty value needs its own test,
      // because strtoll then stops at the terminator as it does after a full number.
      if (value.empty() || *end != '\0') continue;
      // Max-Age wins over Expires in either order: it overwrites an earlier Expires, and this flag
      // blocks a later one.
      maxAgeSeen = true;
      entry.cookie.Expires = std::chrono::system_clock::now() + std::chrono::seconds(seconds);
    } else if (name == "expires" && !maxAgeSeen) {
      time_t t = curl_getdate(value.c_str(), nullptr);
      // curl_getdate gives -1 for a date it cannot read; the cookie then keeps the expiry it had.
      if (t != -1) entry.cookie.Expires = std::chrono::system_clock::from_time_t(t);
    } else if (name == "secure") {
      entry.cookie.Secure = true;
    } else if (name == "httponly") {
      entry.cookie.HttpOnly = true;
    }
  }
  Store(std::move(entry));
}

void CookieContainer::Store(Entry entry) {
  // A replaced cookie keeps its place (its creation order), as RFC 6265 asks.
  auto same = std::find_if(entries_.begin(), entries_.end(), [&entry](const Entry& e) {
    return e.cookie.Name == entry.cookie.Name && e.cookie.Domain == entry.cookie.Domain &&
           e.cookie.Path == entry.cookie.Path;
  });
  // An expired cookie is a deletion request: it removes the entry with the same key and is not
  // stored itself.
  if (Expired(entry.cookie)) {
    if (same != entries_.end()) entries_.erase(same);
  } else if (same != entries_.end()) {
    *same = std::move(entry);
  } else {
    // A full jar drops its oldest cookies: first of the same domain, then of any.
    auto ofDomain = [&entry](const Entry& e) { return e.cookie.Domain == entry.cookie.Domain; };
    if (static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), ofDomain)) >=
        kPerDomainCapacity) {
      entries_.erase(std::find_if(entries_.begin(), entries_.end(), ofDomain));
    }
    // Runs after the per-domain eviction, so a full list loses one cookie, not two: 300 entries
    // with 20 of this domain fall to 299 above, and the new one makes 300 again.
    if (entries_.size() >= kCapacity) entries_.erase(entries_.begin());
    entries_.push_back(std::move(entry));
  }
}

std::vector<Cookie> CookieContainer::GetCookies(const Uri& uri) const {
  std::vector<Cookie> result;
  for (const Entry& e : entries_) {
    // Expired entries are only skipped, as this method is const; they stay in the list until
    // replaced, deleted or evicted.
    if (Expired(e.cookie) || !DomainMatches(uri.Host(), e.cookie.Domain, e.hostOnly) ||
        !PathMatches(uri.Path(), e.cookie.Path) || (e.cookie.Secure && uri.Scheme() != "https")) {
      continue;
    }
    result.push_back(e.cookie);
  }
  // The sort is stable, so cookies with equally long paths keep their creation order.
  std::stable_sort(result.begin(), result.end(),
                   [](const Cookie& a, const Cookie& b) { return a.Path.size() > b.Path.size(); });
  return result;
}

std::string CookieContainer::GetCookieHeader(const Uri& uri) const {
  std::string header;
  for (const Cookie& c : GetCookies(uri)) {
    if (!header.empty()) header += "; ";
    header += c.Name + "=" + c.Value;
  }
  return header;
}

}  // namespace backend::http

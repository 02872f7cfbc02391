/*
 * Resolves an address by cutting base and reference into five components, choosing each target
 * component from one or the other, and joining the choice again. An absent component stays apart
 * from an empty one all the way through, so "a?" keeps its question mark while "a" gains none. Dot
 * segments are removed from a path that comes from the reference, after merging where it is
 * relative; a base path taken over whole is left as it is.
 */
#include "backend/sdk/UriReference.h"

#include <optional>

namespace Tarvo::TarvoApiClient {
namespace {

// The five components of RFC 3986 appendix B; an undefined component is none.
struct Parts {
  std::optional<std::string> scheme;
  std::optional<std::string> authority;
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

Parts Split(std::string_view text) {
  Parts parts;
  // The fragment is cut first and the query second, so that a '?', ':' or '/' inside them is not
  // taken for a delimiter of the parts before them.
  const size_t hash = text.find('#');
  if (hash != std::string_view::npos) {
    parts.fragment = std::string(text.substr(hash + 1));
    text = text.substr(0, hash);
  }
  const size_t mark = text.find('?');
  if (mark != std::string_view::npos) {
    parts.query = std::string(text.substr(mark + 1));
    text = text.substr(0, mark);
  }
  const size_t colon = text.find(':');
  // A colon after a slash belongs to the path: "a/b:c" has no scheme, "http:x" has one.
  if (colon != std::string_view::npos && colon > 0 &&
      text.substr(0, colon).find('/') == std::string_view::npos) {
    parts.scheme = std::string(text.substr(0, colon));
    text = text.substr(colon + 1);
  }
  if (text.substr(0, 2) == "//") {
    const size_t slash = text.find('/', 2);
    // Without a further slash, npos as the count takes the whole rest as authority, and the path
    // becomes empty.
    parts.authority =
        std::string(text.substr(2, slash == std::string_view::npos ? slash : slash - 2));
    text = slash == std::string_view::npos ? std::string_view() : text.substr(slash);
  }
  parts.path = std::string(text);
  return parts;
}

std::string Join(const Parts& parts) {
  std::string text;
  if (parts.scheme) text += *parts.scheme + ":";
  if (parts.authority) text += "//" + *parts.authority;
  text += parts.path;
  if (parts.query) text += "?" + *parts.query;
  if (parts.fragment) text += "#" + *parts.fragment;
  return text;
}

// Base path "/a/b" with "c" gives "/a/c"; an authority with an empty path needs the added slash,
// or host and path would run together.
std::string Merge(const Parts& base, const std::string& path) {
  if (base.authority && base.path.empty()) return "/" + path;
  const size_t slash = base.path.rfind('/');
  return slash == std::string::npos ? path : base.path.substr(0, slash + 1) + path;
}

// RFC 3986 section 5.2.4.
std::string RemoveDotSegments(std::string_view path) {
  std::string input(path);
  std::string output;
  auto dropLastSegment = [&output] {
    const size_t slash = output.rfind('/');
    output.erase(slash == std::string::npos ? 0 : slash);
  };
  // Each round shortens the input, so the loop ends. "/a/b/../c" moves "/a" and "/b" to the
  // output, then "/../" drops "/b" and leaves "/c", giving "/a/c".
  while (!input.empty()) {
    if (input.rfind("../", 0) == 0) {
      input.erase(0, 3);
    } else if (input.rfind("./", 0) == 0) {
      input.erase(0, 2);
    } else if (input.rfind("/./", 0) == 0) {
      input.erase(0, 2);
    } else if (input == "/.") {
      input = "/";
    } else if (input.rfind("/../", 0) == 0) {
      input.erase(0, 3);
      dropLastSegment();
    } else if (input == "/..") {
      input = "/";
      dropLastSegment();
    } else if (input == "." || input == "..") {
      input.clear();
    } else {
      // The search skips a leading slash, so a segment moves together with the slash before it;
      // npos moves the whole rest.
      const size_t next = input.find('/', input[0] == '/' ? 1 : 0);
      output += input.substr(0, next);
      input.erase(0, next);
    }
  }
  return output;
}

}  // namespace

std::string UriReference::Resolve(std::string_view base, std::string_view reference) {
  const Parts b = Split(base);
  const Parts r = Split(reference);
  Parts t;
  if (r.scheme) {
    t = r;
    t.path = RemoveDotSegments(r.path);
  } else {
    if (r.authority) {
      t.authority = r.authority;
      t.path = RemoveDotSegments(r.path);
      t.query = r.query;
    } else {
      if (r.path.empty()) {
        t.path = b.path;
        // A bare "?" counts as a query and replaces the base's with an empty one.
        t.query = r.query ? r.query : b.query;
      } else {
        t.path = RemoveDotSegments(r.path[0] == '/' ? r.path : Merge(b, r.path));
        t.query = r.query;
      }
      t.authority = b.authority;
    }
    t.scheme = b.scheme;
  }
  // The base's fragment is never inherited, even for an empty reference.
  t.fragment = r.fragment;
  return Join(t);
}

}  // namespace Tarvo::TarvoApiClient

// An ordered collection of HTTP headers, each a name with its list of values; names compare without
// letter case and keep the spelling and order of their first addition. A request's collection and
// a content's collection are kept apart: the content headers (Content-Type, Content-Length,
// Expires, Allow and the rest) belong to the body. No header value may hold CR, LF or NUL. Not
// synchronised.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace backend::http {

class HttpHeaders {
 public:
  enum class Kind { Request, Content, Response };
  using Entry = std::pair<std::string, std::vector<std::string>>;

  explicit HttpHeaders(Kind kind) : kind_(kind) {}

  // Adds with validation: a name that is not a token or that belongs to the other collection, or
  // a value with a control character, raises an error (FormatError or InvalidOperationError).
  void Add(std::string_view name, std::string_view value);
  // Adds without validating the name or the grammar: a refused name gives false. A value with CR,
  // LF or NUL still raises FormatError, since it would split the message.
  bool AddWithoutValidation(std::string_view name, std::string_view value);

  bool Contains(std::string_view name) const;
  // The values of a header, or none.
  const std::vector<std::string>* Find(std::string_view name) const;

  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  static bool IsContentHeader(std::string_view name);
  static bool IsToken(std::string_view name);
  // `s` without leading and trailing blanks and tabs.
  static std::string TrimBlanks(std::string_view s);
  // Throws FormatError when `value` holds CR, LF or NUL.
  static void CheckValueIsSafe(std::string_view name, std::string_view value);

 private:
  void Append(std::string_view name, std::string_view value);
  Kind kind_;
  std::vector<Entry> entries_;
  // Lower-case name to its place in `entries_`, so a long answer's headers add in linear time.
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace backend::http

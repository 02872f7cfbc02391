/*
 * Keeps headers in a vector, for order and spelling, beside a map from lower-case name to vector
 * position. Add and AddWithoutValidation differ in how they refuse input, by error or by false,
 * and both end in Append, the one place that changes the two containers. Entries are never removed
 * or reordered, so stored positions stay right.
 */
#include "backend/runtime/http/HttpHeaders.h"

#include <array>
#include <cctype>

#include "backend/runtime/Errors.h"

namespace backend::http {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The cast matters because tolower is undefined for a negative char other than EOF.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The index key: names compare without letter case.
std::string Lower(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace

bool HttpHeaders::IsContentHeader(std::string_view name) {
  static constexpr std::array<std::string_view, 11> kContentHeaders = {"Content-Type",
                                                                       "Content-Length",
                                                                       "Content-Disposition",
                                                                       "Content-Encoding",
                                                                       "Content-Language",
                                                                       "Content-Location",
                                                                       "Content-Range",
                                                                       "Content-MD5",
                                                                       "Expires",
                                                                       "Last-Modified",
                                                                       "Allow"};
  for (auto h : kContentHeaders)
    if (EqualsIgnoreCase(h, name)) return true;
  return false;
}

bool HttpHeaders::IsToken(std::string_view name) {
  // Without this test the loop would run zero times and accept an empty name.
  if (name.empty()) return false;
  for (char ch : name) {
    auto c = static_cast<unsigned char>(ch);
    bool ok =
        std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(ch) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

std::string HttpHeaders::TrimBlanks(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  // For " a b\t " b is 1 and e is 3, so three characters remain, "a b"; inner blanks stay.
  return std::string(s.substr(b, e - b + 1));
}

void HttpHeaders::CheckValueIsSafe(std::string_view name, std::string_view value) {
  // The explicit length 3 keeps the NUL in the search set; built from the literal alone, the view
  // would end before it.
  if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
    throw runtime::FormatError("The value of the header '" + std::string(name) +
                               "' holds a line break or a NUL character.");
  }
}

void HttpHeaders::Add(std::string_view name, std::string_view value) {
  if (!IsToken(name))
    throw runtime::FormatError("The header name '" + std::string(name) + "' is not valid.");
  bool content = IsContentHeader(name);
  // Request and Response collections both refuse content headers, and a Content collection refuses
  // everything else. "Expires" therefore goes with the body even in an answer.
  if ((kind_ != Kind::Content && content) || (kind_ == Kind::Content && !content)) {
    throw runtime::InvalidOperationError("The header '" + std::string(name) +
                                         "' cannot be added to " +
                                         (content ? "request" : "content") + " headers.");
  }
  for (char ch : value) {
    auto c = static_cast<unsigned char>(ch);
    // Tab is the one control character let through; bytes from 0x80 up, such as UTF-8 text, also
    // pass.
    if ((c < 0x20 && c != '\t') || c == 0x7f)
      throw runtime::FormatError("The value of the header '" + std::string(name) +
                                 "' is not valid.");
  }
  Append(name, value);
}

bool HttpHeaders::AddWithoutValidation(std::string_view name, std::string_view value) {
  // Runs before the name checks, so a line break or NUL throws even when the name alone would have
  // given false.
  CheckValueIsSafe(name, value);
  if (!IsToken(name)) return false;
  bool content = IsContentHeader(name);
  if ((kind_ != Kind::Content && content) || (kind_ == Kind::Content && !content)) return false;
  Append(name, value);
  return true;
}

void HttpHeaders::Append(std::string_view name, std::string_view value) {
  // The current size is the position a new entry will take; for a known name try_emplace leaves
  // the old position alone. After "Accept" and then "ACCEPT", one entry spelled "Accept" holds
  // both values.
  auto [at, added] = index_.try_emplace(Lower(name), entries_.size());
  if (added) {
    entries_.push_back({std::string(name), {std::string(value)}});
  } else {
    entries_[at->second].second.emplace_back(value);
  }
}

bool HttpHeaders::Contains(std::string_view name) const { return Find(name) != nullptr; }

// The pointer leads into the entry vector, so adding a new name may reallocate it and leave the
// pointer dangling.
const std::vector<std::string>* HttpHeaders::Find(std::string_view name) const {
  auto at = index_.find(Lower(name));
  return at == index_.end() ? nullptr : &entries_[at->second].second;
}

}  // namespace backend::http

#include "backend/runtime/TextPatterns.h"

#include <cctype>

namespace backend::runtime {
namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool EqualsIgnoreCaseAt(std::string_view s, size_t pos, std::string_view lowerWord) {
  if (pos + lowerWord.size() > s.size()) return false;
  for (size_t i = 0; i < lowerWord.size(); ++i)
    if (Lower(s[pos + i]) != lowerWord[i]) return false;
  return true;
}

// "$" without the multi-line option.
bool AtEnd(std::string_view s, size_t pos) {
  return pos == s.size() || (pos + 1 == s.size() && s[pos] == '\n');
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// "[ \t]*(;.*)?$" from `pos`.
bool MimeRest(std::string_view s, size_t pos) {
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
  if (AtEnd(s, pos)) return true;
  if (s[pos] != ';') return false;
  size_t lf = s.find('\n', pos + 1);
  return lf == std::string_view::npos || lf + 1 == s.size();
}

bool MimeTokenChar(char c) { return c != ';' && c != '/' && c != ' ' && c != '\t'; }

// "['\"]?([^'\"\s]+)['\"]?$" from `pos`: the group, or none.
std::optional<std::string> FileNameTail(std::string_view s, size_t pos) {
  auto quote = [](char c) { return c == '\'' || c == '"'; };
  if (pos >= s.size() || !quote(s[pos])) {
    // Without an opening quote the group starts here.
  } else {
    ++pos;
  }
  size_t end = pos;
  while (end < s.size() && !quote(s[end]) && !IsSpace(s[end])) ++end;
  if (end == pos) return std::nullopt;
  if (AtEnd(s, end) || (quote(s[end]) && AtEnd(s, end + 1)))
    return std::string(s.substr(pos, end - pos));
  return std::nullopt;
}

}  // namespace

bool TextPatterns::MatchesJsonMime(std::string_view s) {
  if (EqualsIgnoreCaseAt(s, 0, "application/json") && MimeRest(s, 16)) return true;
  // type "/" subtype "+json", the type and subtype free of ";", "/", blanks and tabs.
  size_t slash = 0;
  while (slash < s.size() && MimeTokenChar(s[slash])) ++slash;
  if (slash == 0 || slash >= s.size() || s[slash] != '/') return false;
  for (size_t p = slash + 2; p < s.size() && MimeTokenChar(s[p - 1]); ++p) {
    if (EqualsIgnoreCaseAt(s, p, "+json") && MimeRest(s, p + 5)) return true;
  }
  return false;
}

std::string TextPatterns::SanitizeFilename(std::string_view s) {
  // The group cannot hold a line feed, so it ends at the end or before a final line feed, and
  // the slash stands on that last line.
  size_t end = (!s.empty() && s.back() == '\n') ? s.size() - 1 : s.size();
  size_t lineStart = end == 0 ? 0 : s.rfind('\n', end - 1);
  lineStart = lineStart == std::string_view::npos ? 0 : lineStart + 1;
  for (size_t i = end; i > lineStart; --i) {
    char c = s[i - 1];
    if (c == '/' || c == '\\') return std::string(s.substr(i, end - i));
  }
  return std::string(s);
}

std::optional<std::string> TextPatterns::DispositionFileName(std::string_view s) {
  constexpr std::string_view kName = "content-disposition=";
  constexpr std::string_view kFile = "filename=";
  // The greedy ".*" prefers the last "filename=" that lets the rest match, on the line of an
  // earlier "Content-Disposition=".
  for (size_t f = s.size(); f-- > 0;) {
    if (!EqualsIgnoreCaseAt(s, f, kFile)) continue;
    auto group = FileNameTail(s, f + kFile.size());
    if (!group) continue;
    size_t lineStart = f == 0 ? std::string_view::npos : s.rfind('\n', f - 1);
    lineStart = lineStart == std::string_view::npos ? 0 : lineStart + 1;
    for (size_t i = lineStart; i + kName.size() <= f; ++i)
      if (EqualsIgnoreCaseAt(s, i, kName)) return group;
  }
  return std::nullopt;
}

}  // namespace backend::runtime

/*
 * Converts declared member names to JSON names byte by byte, with Apply choosing the conversion
 * for a policy, and compares names without regard to letter case. Bytes other than A to Z, digits
 * included, count as not capital and pass through unchanged, save for the blanks that SnakeCase
 * turns into word breaks.
 */
#include "json/Names.h"

namespace json {
namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
char Lower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string Names::CamelCase(std::string_view name) {
  std::string out(name);
  if (out.empty() || !IsUpper(out[0])) return out;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // A lone leading capital ends the work here: without this check "AbC" would run on to its
    // second capital and give "abc" instead of "abC".
    if (i == 1 && !IsUpper(out[i])) break;
    const bool hasNext = i + 1 < out.size();
    if (i > 0 && hasNext && !IsUpper(out[i + 1])) {
      // "FOO bar" becomes "foo bar": a capital before a blank still ends the run lower-cased.
      if (out[i + 1] == ' ') out[i] = Lower(out[i]);
      break;
    }
    out[i] = Lower(out[i]);
  }
  return out;
}

// The state remembers what came before, so one underscore separates two words: blanks at either
// end vanish, several in a row count once, and a name's own underscore returns to kStart so that
// the next capital adds no second one.
std::string Names::SnakeCase(std::string_view name) {
  enum class State { kStart, kLower, kUpper, kNewWord };
  std::string out;
  out.reserve(name.size() + 4);
  State state = State::kStart;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == ' ') {
      if (state != State::kStart) state = State::kNewWord;
    } else if (IsUpper(c)) {
      if (state == State::kUpper) {
        // Inside a run of capitals a new word starts at the last capital before a lower case.
        if (i > 0 && i + 1 < name.size() && !IsUpper(name[i + 1]) && name[i + 1] != '_') {
          out += '_';
        }
      } else if (state == State::kLower || state == State::kNewWord) {
        out += '_';
      }
      out += Lower(c);
      state = State::kUpper;
    } else if (c == '_') {
      out += '_';
      state = State::kStart;
    } else {
      if (state == State::kNewWord) out += '_';
      out += c;
      state = State::kLower;
    }
  }
  return out;
}

std::string Names::Apply(NamingPolicy policy, std::string_view declared) {
  switch (policy) {
    case NamingPolicy::kCamelCase:
      return CamelCase(declared);
    case NamingPolicy::kSnakeCase:
      return SnakeCase(declared);
    case NamingPolicy::kDeclared:
      break;
  }
  return std::string(declared);
}

bool Names::EqualIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

}  // namespace json

/*
 * Builds the texts of the binder's errors. Fail walks the chain of live scopes from the innermost
 * to the root and throws with that place in front of the message; Expected words a mismatch of
 * kinds, which its callers hand to Fail.
 */
#include "json/Binder.h"

namespace json::detail {

void Context::Fail(std::string_view what) const {
  std::vector<const Scope::Step*> steps;
  // Each step links only to its parent, so the chain is gathered first and printed backwards:
  // element 2 of member items gives $.items[2].
  for (const Scope::Step* s = top_; s != nullptr; s = s->parent) steps.push_back(s);
  std::string where = "$";
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    if ((*it)->isIndex) {
      where += '[' + std::to_string((*it)->index) + ']';
    } else {
      where += '.';
      where += (*it)->key;
    }
  }
  throw Error(where + ": " + std::string(what));
}

std::string Expected(std::string_view what, const Value& found) {
  std::string_view kind;
  switch (found.kind()) {
    case boost::json::kind::null:
      kind = "null";
      break;
    case boost::json::kind::bool_:
      kind = "a truth value";
      break;
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
    case boost::json::kind::double_:
      kind = "a number";
      break;
    case boost::json::kind::string:
      kind = "a text";
      break;
    case boost::json::kind::array:
      kind = "an array";
      break;
    case boost::json::kind::object:
      kind = "an object";
      break;
  }
  return "expected " + std::string(what) + ", found " + std::string(kind);
}

}  // namespace json::detail

// Member-name conversions of the naming policies and the letter-case-blind comparison that
// readers use to match member names. Pure functions over ASCII: any thread may call them.
#pragma once

#include <string>
#include <string_view>

#include "json/Settings.h"

namespace json {

class Names {
 public:
  // Leading capitals lower-cased, up to but not including a capital followed by a lower-case
  // letter: "Id" -> "id", "ID" -> "id", "URLValue" -> "urlValue", "houseIndex" unchanged.
  static std::string CamelCase(std::string_view name);
  // Words split at capitals and joined by "_", lower-cased: "AccessToken" -> "access_token",
  // "URLValue" -> "url_value".
  static std::string SnakeCase(std::string_view name);
  // The JSON name of a member declared as `declared` under `policy`.
  static std::string Apply(NamingPolicy policy, std::string_view declared);
  // Equal when ASCII letters are compared without regard to case.
  static bool EqualIgnoreCase(std::string_view a, std::string_view b);
};

}  // namespace json

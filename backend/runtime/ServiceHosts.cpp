/*
 * Each lookup resolves its setting afresh and caches nothing, and an origin is normalised
 * whichever source supplied it, so a default without a scheme gains one too. One mutex guards the
 * table of program-set values; the environment is read outside it.
 */
#include "backend/runtime/ServiceHosts.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>

namespace backend::runtime {
namespace {

std::mutex& Mutex() {
  static std::mutex m;
  return m;
}

std::map<std::string, std::string, std::less<>>& Values() {
  static std::map<std::string, std::string, std::less<>> values;
  return values;
}

}  // namespace

void ServiceHosts::Set(std::string_view setting, std::string_view value) {
  std::lock_guard lock(Mutex());
  // Erasing, rather than storing an empty text, lets later lookups fall through to the environment
  // again.
  if (value.empty()) {
    Values().erase(std::string(setting));
  } else {
    Values()[std::string(setting)] = std::string(value);
  }
}

std::string ServiceHosts::Text(std::string_view setting, std::string_view defaultValue) {
  {
    std::lock_guard lock(Mutex());
    auto it = Values().find(setting);
    if (it != Values().end()) return it->second;
  }
  std::string env = "VANTORA_";
  // "backend_user_host" gives VANTORA_BACKEND_USER_HOST; the unsigned cast matters because toupper
  // is undefined for negative values.
  for (char c : setting) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A variable that is set but empty counts as absent.
  if (const char* v = std::getenv(env.c_str()); v != nullptr && *v != '\0') return v;
  return std::string(defaultValue);
}

std::string ServiceHosts::Origin(std::string_view setting, std::string_view defaultValue) {
  return NormalizeOrigin(Text(setting, defaultValue));
}

std::string ServiceHosts::NormalizeOrigin(std::string_view value) {
  std::string origin(value);
  while (!origin.empty() && origin.back() == '/') origin.pop_back();
  if (origin.find("://") == std::string::npos) origin = "https://" + origin;
  return origin;
}

}  // namespace backend::runtime

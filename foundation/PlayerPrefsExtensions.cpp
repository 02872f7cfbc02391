#include "foundation/PlayerPrefsExtensions.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "foundation/Crypto.h"

namespace Tarvo::TarvoLibs::Utils {

std::string PlayerPrefsExtensions::StoredKey(std::string_view name) {
  // Under one pass phrase a name always gives the same text, and making it costs a gzip and a
  // cipher run: each is made once per process.
  static std::mutex lock;
  static std::unordered_map<std::string, std::string> made;
  std::string key = Crypto::KEY();
  key += '\0';
  key += name;
  {
    std::lock_guard guard(lock);
    if (auto it = made.find(key); it != made.end()) return it->second;
  }
  std::string text = SerializationHelper<std::string>::Serialize(std::string(name), true);
  std::lock_guard guard(lock);
  return made.emplace(std::move(key), std::move(text)).first->second;
}

}  // namespace Tarvo::TarvoLibs::Utils

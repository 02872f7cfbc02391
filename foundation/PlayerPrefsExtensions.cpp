#include "foundation/PlayerPrefsExtensions.h"

namespace Tarvo::TarvoLibs::Utils {

std::string PlayerPrefsExtensions::StoredKey(std::string_view name) {
  return SerializationHelper<std::string>::Serialize(std::string(name), true);
}

}  // namespace Tarvo::TarvoLibs::Utils

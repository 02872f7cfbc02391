// PlayerPrefsExtensions keeps a value of any type in the engine's preference store as an
// enciphered entry: the stored key is the protected text of the key name (a JSON string), the
// stored value the protected text of the value's JSON. Protection is deterministic, so the same
// name finds its entry again and the plain name never stands in the store. Main thread only (it
// uses the running engine's store); nothing is flushed to disk here.
//
//   PlayerPrefsExtensions::SetToPlayerPrefs(120, "TarvoTimer.SecondsPast");
//   int gems = PlayerPrefsExtensions::GetFromPlayerPrefs(PlayerPrefKey::Diamonds, 50);
#pragma once

#include <boost/describe/enum_to_string.hpp>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Prefs.h"
#include "foundation/SerializationExtensions.h"
#include "foundation/SerializationHelper.h"

namespace Tarvo::TarvoLibs::Utils {

class PlayerPrefsExtensions {
 public:
  template <class T>
  static void SetToPlayerPrefs(const T& value, std::string_view key) {
    engine::Prefs::SetString(StoredKey(key), SerializationHelper<T>::Serialize(value, true));
  }
  // Under the enumeration member's name.
  template <class T, class E>
  requires std::is_enum_v<E>
  static void SetToPlayerPrefs(const T& value, E key) { SetToPlayerPrefs(value, NameOf(key)); }

  // `defaultValue` for a missing or empty entry. An entry that cannot be read back (altered or
  // damaged) raises, as SerializationHelper::Deserialize does; the entry stays as it is.
  template <class T>
  static T GetFromPlayerPrefs(std::string_view key, T defaultValue = T{}) {
    const std::string stored = engine::Prefs::GetString(StoredKey(key));
    if (stored.empty()) return defaultValue;
    return SerializationExtensions::Deserialize<T>(stored);
  }
  template <class T, class E>
  requires std::is_enum_v<E>
  static T GetFromPlayerPrefs(E key, T defaultValue = T{}) {
    return GetFromPlayerPrefs<T>(NameOf(key), std::move(defaultValue));
  }

  // The key under which the entry of `name` is stored.
  static std::string StoredKey(std::string_view name);

 private:
  template <class E>
  static std::string_view NameOf(E key) {
    return boost::describe::enum_to_string(key, "");
  }
};

}  // namespace Tarvo::TarvoLibs::Utils

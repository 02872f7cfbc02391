/*
 * Guards the preference entries by kind: each getter and setter checks its key before
 * PlayerPrefsExtensions is reached, so an integer entry is not read or overwritten as a boolean,
 * nor the reverse.
 */
#include "foundation/PlayerPrefController.h"

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "foundation/PlayerPrefsExtensions.h"

namespace Tarvo::TarvoLibs::Utils {

// Depends on the enumeration's order: integer keys run from 0 to Diamonds, so one added after
// Diamonds would be refused.
bool PlayerPrefController::IsIntKey(PlayerPrefKey key) {
  // Taken as unsigned, so a negative value counts as a key of the other kind.
  return static_cast<unsigned>(key) <= static_cast<unsigned>(PlayerPrefKey::Diamonds);
}

int PlayerPrefController::GetSafeInt(PlayerPrefKey key, int defaultVal) {
  if (!IsIntKey(key)) return defaultVal;
  return PlayerPrefsExtensions::GetFromPlayerPrefs(key, defaultVal);
}

void PlayerPrefController::SetSafeInt(PlayerPrefKey key, int value) {
  if (IsIntKey(key)) PlayerPrefsExtensions::SetToPlayerPrefs(value, key);
}

bool PlayerPrefController::GetSafeBool(PlayerPrefKey key, bool defaultVal) {
  if (key != PlayerPrefKey::AdsRemoved) return defaultVal;
  return PlayerPrefsExtensions::GetFromPlayerPrefs(key, defaultVal);
}

void PlayerPrefController::SetSafeBool(PlayerPrefKey key, bool value) {
  if (key == PlayerPrefKey::AdsRemoved) PlayerPrefsExtensions::SetToPlayerPrefs(value, key);
}

void PlayerPrefController::PrepareStoredKeys() {
  // The returned text is dropped because StoredKey caches it. Only enumerators listed in
  // BOOST_DESCRIBE_ENUM are visited.
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<PlayerPrefKey>>(
      [](auto key) { PlayerPrefsExtensions::StoredKey(key.name); });
}

}  // namespace Tarvo::TarvoLibs::Utils

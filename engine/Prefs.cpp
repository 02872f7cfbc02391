/*
 * Forwards static calls to the preference store of the current engine, which is looked up again at
 * each call, so no reference to a store is kept here and the calls need a running engine.
 */
#include "engine/Prefs.h"

#include "engine/Engine.h"

namespace engine {
namespace {
PreferenceStore& Store() { return Engine::Current().Preferences(); }
}  // namespace

void Prefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void Prefs::SetString(std::string_view key, std::string value) {
  Store().SetString(key, std::move(value));
}
int Prefs::GetInt(std::string_view key, int fallback) { return Store().GetInt(key, fallback); }
float Prefs::GetFloat(std::string_view key, float fallback) {
  return Store().GetFloat(key, fallback);
}
std::string Prefs::GetString(std::string_view key, std::string fallback) {
  return Store().GetString(key, std::move(fallback));
}
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
// Both saves ask the engine and not the store, so the engine's own handling of saves is not
// bypassed.
bool Prefs::Save() { return Engine::Current().SavePreferences(); }
bool Prefs::SaveNow() { return Engine::Current().SavePreferencesNow(); }

}  // namespace engine

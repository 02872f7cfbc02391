// Prefs reaches the running engine's preference store (see PreferenceStore): the calls the game
// makes to read, write, delete and save its preference entries. Main thread only; holds nothing.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Prefs {
 public:
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string value);
  static int GetInt(std::string_view key, int fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0);
  static std::string GetString(std::string_view key, std::string fallback = "");
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static bool Save();
  // Saves at once, not at the end of the frame: for a choice that must outlive a crash.
  static bool SaveNow();
};

}  // namespace engine

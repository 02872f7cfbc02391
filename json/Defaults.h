// The process-wide serializer defaults: one set of settings that every later serialisation and
// deserialisation consults at the moment of the call, beneath the settings given for that call.
// Any thread may read or replace them; a call sees either the old set or the new one, whole.
#pragma once

#include "json/Settings.h"

namespace json {

class Defaults {
 public:
  // Replaces the process-wide defaults (the backend SDK installs camelCase names and
  // NullHandling::kIgnore at its initialisation).
  static void Install(const Settings& settings);
  // Removes them: the serializer's own choices apply again.
  static void Clear();
  static Settings Current();
  // `call` over the current defaults over the serializer's own choices.
  static EffectiveSettings Resolve(const Settings& call);
};

}  // namespace json

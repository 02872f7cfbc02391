// SerializableDictionary<K, V> is the base of the named dictionaries whose entries are set on
// scene objects and templates as data (sound presets, named sounds, icon tables); at run time
// it is an ordinary dictionary. Plain data: one thread at a time.
#pragma once

#include <map>

namespace Tarvo::TarvoLibs::Utils {

template <class K, class V>
class SerializableDictionary : public std::map<K, V> {
 public:
  using std::map<K, V>::map;
};

}  // namespace Tarvo::TarvoLibs::Utils

/*
 * Every member function holds the one mutex for its whole access to the ordered dictionary, and
 * results leave as copies, so no reference into the map outlives the lock.
 */
#include "backend/runtime/StringMap.h"

namespace backend::runtime {

StringMap::StringMap(std::initializer_list<Entry> entries) {
  // For a repeated key the last value wins, at the first one's position.
  for (const auto& [k, v] : entries) map_.Set(k, v);
}

StringMap::StringMap(const StringMap& other) {
  // Entries locks `other` and returns a copy, so its values can be moved; the new map needs no
  // lock yet.
  for (auto& [k, v] : other.Entries()) map_.Set(k, std::move(v));
}

void StringMap::Set(const std::string& key, std::string value) {
  std::lock_guard lock(mutex_);
  map_.Set(key, std::move(value));
}

std::optional<std::string> StringMap::TryGet(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (const std::string* v = map_.Find(key)) return *v;
  return std::nullopt;
}

bool StringMap::ContainsKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return map_.ContainsKey(key);
}

bool StringMap::Remove(const std::string& key) {
  std::lock_guard lock(mutex_);
  return map_.Remove(key);
}

size_t StringMap::Count() const {
  std::lock_guard lock(mutex_);
  return map_.Count();
}

std::vector<StringMap::Entry> StringMap::Entries() const {
  std::lock_guard lock(mutex_);
  return {map_.begin(), map_.end()};
}

}  // namespace backend::runtime

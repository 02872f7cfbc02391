// A map from text to text that is safe for concurrent readers and writers: the default headers, API
// keys and key prefixes of a configuration, which requests read while callers may add entries.
// Keys compare exactly and keep the order of their first addition. Any thread may call any member;
// `Entries` hands out a copy, so enumeration never sees a half-made change.
#pragma once

#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/runtime/OrderedDictionary.h"

namespace backend::runtime {

class StringMap {
 public:
  using Entry = std::pair<std::string, std::string>;

  StringMap() = default;
  StringMap(std::initializer_list<Entry> entries);
  StringMap(const StringMap& other);
  StringMap& operator=(const StringMap&) = delete;

  // Adds the key or replaces its value.
  void Set(const std::string& key, std::string value);
  std::optional<std::string> TryGet(const std::string& key) const;
  bool ContainsKey(const std::string& key) const;
  bool Remove(const std::string& key);
  size_t Count() const;
  // A snapshot of the entries in key order.
  std::vector<Entry> Entries() const;

 private:
  mutable std::mutex mutex_;
  OrderedDictionary<std::string> map_;
};

}  // namespace backend::runtime

// A dictionary from text keys to values that keeps its keys in the order they were first added and
// compares them exactly (letter case counts). Used for the path and form parameters of a request.
// Not synchronised: one thread at a time. Sizes are small, so entries live in one vector.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace backend::runtime {

template <class V>
class OrderedDictionary {
 public:
  using Entry = std::pair<std::string, V>;

  OrderedDictionary() = default;
  OrderedDictionary(std::initializer_list<Entry> entries) {
    for (const auto& [k, v] : entries) Set(k, v);
  }

  // Adds the key, or replaces the value of a present key in place.
  void Set(const std::string& key, V value) {
    if (V* v = Find(key)) {
      *v = std::move(value);
    } else {
      entries_.emplace_back(key, std::move(value));
    }
  }

  V* Find(const std::string& key) {
    for (auto& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  const V* Find(const std::string& key) const {
    return const_cast<OrderedDictionary*>(this)->Find(key);
  }
  bool ContainsKey(const std::string& key) const { return Find(key) != nullptr; }

  bool Remove(const std::string& key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first == key) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }

  size_t Count() const { return entries_.size(); }

  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace backend::runtime

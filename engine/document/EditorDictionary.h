// EditorDictionary<K, V> is a dictionary whose entries are set in a document (a field of a
// component), looked up at run time like a map and walked in the document's order. A document
// writes it as an object ({"buttonClick": "Sounds/click"}, keys read as K) or as a list of
// [key, value] pairs; a later entry with the same key replaces the earlier one in place.
// Plain value; one thread at a time.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {

template <class K, class V>
class EditorDictionary {
 public:
  using Entry = std::pair<K, V>;
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }

  bool contains(const K& key) const { return find(key) != end(); }
  const_iterator find(const K& key) const {
    for (auto it = begin(); it != end(); ++it) {
      if (it->first == key) return it;
    }
    return end();
  }
  iterator find(const K& key) {
    for (auto it = begin(); it != end(); ++it) {
      if (it->first == key) return it;
    }
    return end();
  }
  const V& at(const K& key) const {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("no such key in the dictionary");
    return it->second;
  }
  // The value of `key`, added (default-made, at the end) when missing.
  V& operator[](const K& key) {
    auto it = find(key);
    if (it != end()) return it->second;
    entries_.emplace_back(key, V{});
    return entries_.back().second;
  }
  // False (and `out` untouched) when missing.
  bool TryGetValue(const K& key, V& out) const {
    auto it = find(key);
    if (it == end()) return false;
    out = it->second;
    return true;
  }
  void Set(K key, V value) {
    auto it = find(key);
    if (it != end()) {
      it->second = std::move(value);
    } else {
      entries_.emplace_back(std::move(key), std::move(value));
    }
  }
  void clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace engine

// A map from a key to an ordered list of values: the query, header and file parameters of a
// request and the headers of an answer. Keys keep the order of their first addition; each list
// keeps the order of its values. Lists are shared objects: the list handed out (or handed in
// through `Set`, the pair form or the multimap form of `Add`) is the stored one, so changes through
// either holder are seen by both. Not synchronised: one thread at a time.
#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "backend/runtime/Errors.h"

namespace backend::runtime {

namespace detail {
// Pointers and optionals can be none; plain values never are.
template <class V>
bool IsNone(const V& v) {
  if constexpr (std::is_pointer_v<V> || std::is_null_pointer_v<V>) {
    return v == nullptr;
  } else if constexpr (requires { v == nullptr; }) {
    return v == nullptr;
  } else if constexpr (requires { v.has_value(); }) {
    return !v.has_value();
  } else {
    return false;
  }
}

template <class K>
std::string KeyText(const K& key) {
  if constexpr (std::is_convertible_v<K, std::string>) {
    return std::string(key);
  } else {
    return "key";
  }
}
}  // namespace detail

template <class K, class V>
class Multimap {
 public:
  using List = std::vector<V>;
  using ListPtr = std::shared_ptr<List>;
  using Pair = std::pair<K, ListPtr>;
  using Comparer = std::function<bool(const K&, const K&)>;

  Multimap() = default;
  // Keys compare by `comparer`; none means the key type's own equality.
  explicit Multimap(Comparer comparer) : comparer_(std::move(comparer)) {}

  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  // Appends `value` to the key's list, or adds the key with a new list. A value that is none
  // changes nothing.
  void Add(const K& key, const V& value) {
    if (detail::IsNone(value)) return;
    if (Pair* p = FindPair(key)) {
      Append(*p, value);
      return;
    }
    if (!TryAdd(key, std::make_shared<List>(List{value})))
      throw InvalidOperationError("Could not add value to Multimap.");
  }

  // Appends every value of `values` to the key's list, or adds the key with a copy of them. An
  // empty list changes nothing.
  void Add(const K& key, const List& values) {
    if (values.empty()) return;
    if (Pair* p = FindPair(key)) {
      List copy = values;  // `values` may be the stored list itself
      for (const V& v : copy) Append(*p, v);
      return;
    }
    if (!TryAdd(key, std::make_shared<List>(values)))
      throw InvalidOperationError("Could not add values to Multimap.");
  }

  // Adds the key with the pair's list itself; a present key is refused.
  void Add(const Pair& item) {
    if (!TryAdd(item.first, item.second))
      throw InvalidOperationError("Could not add values to Multimap.");
  }

  // Adds every key of `other` with its list itself (shared from then on). The first key that is
  // present already stops with an error; keys added before it stay.
  void Add(const Multimap& other) {
    std::vector<Pair> pairs = other.entries_;  // `other` may be this multimap
    for (const Pair& p : pairs) {
      if (!TryAdd(p.first, p.second))
        throw InvalidOperationError("Could not add values to Multimap.");
    }
  }

  void Clear() { entries_.clear(); }
  int Count() const { return static_cast<int>(entries_.size()); }
  bool IsReadOnly() const { return false; }

  bool Contains(const Pair&) const { throw NotImplementedError(); }
  void CopyTo(std::vector<Pair>&, int) const { throw NotImplementedError(); }
  bool Remove(const Pair&) { throw NotImplementedError(); }

  bool ContainsKey(const K& key) const { return FindPair(key) != nullptr; }

  bool Remove(const K& key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (Equal(it->first, key)) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }

  bool TryGetValue(const K& key, ListPtr& value) const {
    if (const Pair* p = FindPair(key)) {
      value = p->second;
      return true;
    }
    value = nullptr;
    return false;
  }

  // The stored list of a present key; an absent key is a key-not-found error.
  const ListPtr& operator[](const K& key) const {
    if (const Pair* p = FindPair(key)) return p->second;
    throw KeyNotFoundError(detail::KeyText(key));
  }

  // Stores `value` as the key's whole list: replaces a present list or adds the key last.
  void Set(const K& key, ListPtr value) {
    if (Pair* p = FindPair(key)) {
      p->second = std::move(value);
    } else {
      entries_.emplace_back(key, std::move(value));
    }
  }

  // A live read-only view of one side of the entries (0 the keys, 1 the stored lists), in key
  // order; valid while the multimap lives.
  template <size_t Side>
  class View {
   public:
    using Element = std::tuple_element_t<Side, Pair>;
    class Iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = Element;
      using difference_type = std::ptrdiff_t;
      using pointer = const Element*;
      using reference = const Element&;

      Iterator() = default;
      explicit Iterator(typename std::vector<Pair>::const_iterator at) : at_(at) {}
      reference operator*() const { return std::get<Side>(*at_); }
      pointer operator->() const { return &std::get<Side>(*at_); }
      Iterator& operator++() {
        ++at_;
        return *this;
      }
      Iterator operator++(int) { return Iterator(at_++); }
      difference_type operator-(const Iterator& other) const { return at_ - other.at_; }
      bool operator==(const Iterator&) const = default;

     private:
      typename std::vector<Pair>::const_iterator at_;
    };

    explicit View(const std::vector<Pair>& entries) : entries_(&entries) {}
    Iterator begin() const { return Iterator(entries_->begin()); }
    Iterator end() const { return Iterator(entries_->end()); }
    size_t size() const { return entries_->size(); }
    const Element& operator[](size_t index) const { return std::get<Side>((*entries_)[index]); }

   private:
    const std::vector<Pair>* entries_;
  };

  View<0> Keys() const { return View<0>(entries_); }
  View<1> Values() const { return View<1>(entries_); }

  // Every (key, list) entry, in key order, into `array` from `index` on, each as a Pair.
  void CopyTo(std::span<std::any> array, int index) const {
    if (array.data() == nullptr) throw ArgumentNullError("array");
    if (index < 0 || static_cast<size_t>(index) > array.size())
      throw ArgumentOutOfRangeError("The index is outside the array.", "index");
    if (array.size() - static_cast<size_t>(index) < entries_.size())
      throw ArgumentError("The array has too little room from the index on.", "array");
    for (const Pair& p : entries_) array[static_cast<size_t>(index++)] = p;
  }

 private:
  bool Equal(const K& a, const K& b) const { return comparer_ ? comparer_(a, b) : a == b; }

  Pair* FindPair(const K& key) {
    for (Pair& p : entries_)
      if (Equal(p.first, key)) return &p;
    return nullptr;
  }
  const Pair* FindPair(const K& key) const { return const_cast<Multimap*>(this)->FindPair(key); }

  static void Append(Pair& p, const V& value) {
    if (!p.second) throw NullReferenceError();
    p.second->push_back(value);
  }

  // The one insertion step: false when the key is present already.
  bool TryAdd(const K& key, ListPtr list) {
    if (FindPair(key)) return false;
    entries_.emplace_back(key, std::move(list));
    return true;
  }

  Comparer comparer_;
  std::vector<Pair> entries_;
};

// The multimap of the request and answer texts: query, header and answer header parameters.
using TextMultimap = Multimap<std::string, std::string>;

}  // namespace backend::runtime

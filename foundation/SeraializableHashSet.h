// SeraializableHashSet<T> is an ordered list whose Add skips an item already present (compared
// with T's ==; texts case-sensitively). Only Add looks for duplicates: the list's other
// operations, reading it from a JSON array included, keep whatever they are given. It is written
// to JSON as an array in insertion order. Plain data: one thread at a time.
#pragma once

#include <algorithm>
#include <vector>

namespace Tarvo::TarvoLibs::Utils {

template <class T>
class SeraializableHashSet : public std::vector<T> {
 public:
  using std::vector<T>::vector;

  void Add(const T& item) {
    if (std::find(this->begin(), this->end(), item) == this->end()) this->push_back(item);
  }
};

}  // namespace Tarvo::TarvoLibs::Utils

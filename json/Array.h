// json::Array<T> is a list with array semantics for the binding: reading into an existing object
// replaces it whole, where a std::vector member (a list) is appended to. Otherwise it is a
// std::vector. Plain data: one thread at a time per value.
#pragma once

#include <vector>

namespace json {

template <class T>
class Array : public std::vector<T> {
 public:
  using std::vector<T>::vector;
};

}  // namespace json

// Listeners<A...> is a list of callbacks taking A..., as buttons and toggles keep them: each
// added one gets an id for removal, and Call runs a copy of the list (so listeners may add and
// remove listeners while it runs), each call a callback boundary. Main thread only; it owns
// the callbacks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/CallbackBoundary.h"

namespace engine {

template <class... A>
class Listeners {
 public:
  uint64_t Add(std::function<void(A...)> call) {
    list_.emplace_back(next_, std::move(call));
    return next_++;
  }
  void Remove(uint64_t id) {
    std::erase_if(list_, [&](auto& l) { return l.first == id; });
  }
  void Clear() { list_.clear(); }

  // `describe` names a failing call (see CallGuarded).
  template <class D>
  void Call(const D& describe, A... args) const {
    auto copy = list_;
    for (auto& listener : copy) CallGuarded([&] { listener.second(args...); }, describe);
  }

 private:
  uint64_t next_ = 1;
  std::vector<std::pair<uint64_t, std::function<void(A...)>>> list_;
};

}  // namespace engine

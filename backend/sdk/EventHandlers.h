// The handler list of one event: it starts with one default handler, so raising always calls at
// least one; Subscribe and Unsubscribe replace the list atomically (compare and swap), so any
// thread may change it while another raises. Raise calls the handlers of the list it found, in
// subscription order, on the raising thread; a handler's error goes to the raiser.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Tarvo::TarvoApiClient {

template <class... Args>
class EventHandlers {
 public:
  using Handler = std::function<void(Args...)>;

  explicit EventHandlers(Handler defaultHandler = [](Args...) {})
      : list_(std::make_shared<const List>(List{{0, std::move(defaultHandler)}})) {}
  EventHandlers(const EventHandlers&) = delete;
  EventHandlers& operator=(const EventHandlers&) = delete;

  // Gives the id to unsubscribe with.
  uint64_t Subscribe(Handler handler) {
    const uint64_t id = nextId_.fetch_add(1) + 1;
    Update([&](List& list) { list.emplace_back(id, handler); });
    return id;
  }

  void Unsubscribe(uint64_t id) {
    Update([id](List& list) {
      std::erase_if(list, [id](const auto& entry) { return entry.first == id && id != 0; });
    });
  }

  void Raise(Args... args) const {
    const std::shared_ptr<const List> list = list_.load();
    for (const auto& entry : *list) entry.second(args...);
  }

 private:
  using List = std::vector<std::pair<uint64_t, Handler>>;

  template <class F>
  void Update(F change) {
    std::shared_ptr<const List> old = list_.load();
    for (;;) {
      auto next = std::make_shared<List>(*old);
      change(*next);
      if (list_.compare_exchange_weak(old, std::shared_ptr<const List>(std::move(next)))) return;
    }
  }

  std::atomic<std::shared_ptr<const List>> list_;
  std::atomic<uint64_t> nextId_{0};
};

}  // namespace Tarvo::TarvoApiClient

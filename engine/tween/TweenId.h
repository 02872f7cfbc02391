// TweenId is the id a tween may carry so that a group of tweens can be killed together: a whole
// number, a text, or the address of any object (an array of buttons, say). An empty id matches
// nothing. Plain value; main thread.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <variant>

namespace engine {

class TweenId {
 public:
  TweenId() = default;
  template <std::integral I>
  TweenId(I number) : value_(static_cast<int64_t>(number)) {}
  TweenId(std::string text) : value_(std::move(text)) {}
  TweenId(const char* text) : value_(std::string(text)) {}
  TweenId(const void* address) : value_(address) {}

  bool Empty() const { return value_.index() == 0; }
  friend bool operator==(const TweenId&, const TweenId&) = default;

 private:
  std::variant<std::monostate, int64_t, std::string, const void*> value_;
};

}  // namespace engine

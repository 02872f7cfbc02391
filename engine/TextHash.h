// TextHash hashes texts for the hashed maps keyed by std::string that are looked up by a
// std::string_view, with no key made per look-up (std::equal_to<> compares them). Stateless; any
// thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// A hashed map by text, looked up by a view.
template <class V>
using TextMap = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;

}  // namespace engine

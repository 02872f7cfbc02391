// Blocks hands out the memory of scene objects and components: blocks kept by size, carved from
// chunks kept for the process's life and taken back to serve the same size again (a document's
// build makes thousands at once, which the general heap serves several times slower). Any thread:
// each keeps its own blocks, and a block may be given back on another thread than its taker's.
// Under the address sanitizer every block comes from the heap, so a use after destruction is
// still caught.
#pragma once

#include <cstddef>

namespace engine::detail {

class Blocks {
 public:
  static void* Take(size_t size);
  // `size` is the one the block was taken with.
  static void Give(void* block, size_t size) noexcept;
};

// Blocks as an allocator, for small values made in large numbers.
template <class T>
struct BlockAllocator {
  using value_type = T;
  BlockAllocator() = default;
  template <class U>
  BlockAllocator(const BlockAllocator<U>&) {}
  T* allocate(size_t count) { return static_cast<T*>(Blocks::Take(count * sizeof(T))); }
  void deallocate(T* block, size_t count) noexcept { Blocks::Give(block, count * sizeof(T)); }
  friend bool operator==(const BlockAllocator&, const BlockAllocator&) { return true; }
};

}  // namespace engine::detail

#include "engine/Blocks.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <new>

namespace engine::detail {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKept = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKept = false;
#else
constexpr bool kKept = true;
#endif
#else
constexpr bool kKept = true;
#endif

constexpr size_t kGrain = 16;  // the heap's alignment, which every block keeps
constexpr size_t kLargest = 1024;
// A thread's chunks grow from the first to the largest, so that a thread that makes few blocks
// keeps little memory.
constexpr size_t kFirstChunk = 16 * 1024;
constexpr size_t kLargestChunk = 256 * 1024;

struct Free {
  Free* next;
};

struct Kept {
  std::array<Free*, kLargest / kGrain> free{};
  char* chunk = nullptr;
  size_t left = 0;
  size_t nextChunk = kFirstChunk;
};

thread_local Kept kept;

size_t SizeClass(size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* Blocks::Take(size_t size) {
  if (!kKept || size == 0 || size > kLargest) return ::operator new(size);
  const size_t sizeClass = SizeClass(size);
  if (Free* block = kept.free[sizeClass]) {
    kept.free[sizeClass] = block->next;
    return block;
  }
  const size_t bytes = (sizeClass + 1) * kGrain;
  if (kept.left < bytes) {
    // Mapped with its pages already in: a build fills them all at once, and faulting them in one
    // by one costs about a tenth of it.
    const size_t size = kept.nextChunk;
    void* chunk = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    kept.chunk = static_cast<char*>(chunk == MAP_FAILED ? ::operator new(size) : chunk);
    kept.left = size;
    kept.nextChunk = std::min(2 * size, kLargestChunk);
  }
  void* block = kept.chunk;
  kept.chunk += bytes;
  kept.left -= bytes;
  return block;
}

void Blocks::Give(void* block, size_t size) noexcept {
  if (!block) return;
  if (!kKept || size == 0 || size > kLargest) {
    ::operator delete(block);
    return;
  }
  const size_t sizeClass = SizeClass(size);
  kept.free[sizeClass] = new (block) Free{kept.free[sizeClass]};
}

}  // namespace engine::detail

#include "engine/Blocks.h"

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
constexpr size_t kChunk = 64 * 1024;

struct Free {
  Free* next;
};

struct Kept {
  std::array<Free*, kLargest / kGrain> free{};
  char* chunk = nullptr;
  size_t left = 0;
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
    kept.chunk = static_cast<char*>(::operator new(kChunk));
    kept.left = kChunk;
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

// The memory of scene objects and components: blocks of mixed sizes, many chunks' worth, never
// overlap, keep what is written in them, and serve again once given back, on any thread.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "engine/Blocks.h"

namespace enginetest {
namespace {

using engine::detail::Blocks;

struct Taken {
  unsigned char* block;
  size_t size;
  unsigned char mark;
};

void Fill(const Taken& t) { std::memset(t.block, t.mark, t.size); }

bool Intact(const Taken& t) {
  for (size_t i = 0; i < t.size; ++i) {
    if (t.block[i] != t.mark) return false;
  }
  return true;
}

TEST(BlocksTest, BlocksOfMixedSizesStayApartAndServeAgainOnceGivenBack) {
  // Sizes on both sides of each size class and of the largest kept size, enough for many chunks.
  const size_t sizes[] = {1, 15, 16, 17, 200, 1023, 1024, 1025, 3000};
  std::vector<Taken> taken;
  for (int round = 0; round < 400; ++round) {
    for (size_t size : sizes) {
      taken.push_back(Taken{static_cast<unsigned char*>(Blocks::Take(size)), size,
                            static_cast<unsigned char>(taken.size() % 251 + 1)});
      Fill(taken.back());
    }
  }
  for (const Taken& t : taken)
    ASSERT_TRUE(Intact(t)) << "a block of " << t.size << " was overwritten";

  // Every other block goes back, half of them from another thread; new blocks then take their
  // room without touching the ones still held.
  std::vector<Taken> kept, given;
  for (size_t i = 0; i < taken.size(); ++i) (i % 2 ? given : kept).push_back(taken[i]);
  std::thread other([&] {
    for (size_t i = 0; i < given.size() / 2; ++i) Blocks::Give(given[i].block, given[i].size);
  });
  other.join();
  for (size_t i = given.size() / 2; i < given.size(); ++i)
    Blocks::Give(given[i].block, given[i].size);
  for (Taken& t : given) {
    t.block = static_cast<unsigned char*>(Blocks::Take(t.size));
    t.mark = static_cast<unsigned char>(255 - t.mark);
    Fill(t);
  }
  for (const Taken& t : kept) EXPECT_TRUE(Intact(t)) << "a held block of " << t.size << " changed";
  for (const Taken& t : given) EXPECT_TRUE(Intact(t));
  for (const Taken& t : kept) Blocks::Give(t.block, t.size);
  for (const Taken& t : given) Blocks::Give(t.block, t.size);
}

}  // namespace
}  // namespace enginetest

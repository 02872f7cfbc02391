#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "story/data/CallbackList.h"

namespace {

TEST(CallbackListTest, AnInvocationCallsWhatWasThereWhenItBeganWhateverItsCallbacksChange) {
  game::CallbackList list;
  std::string calls;
  std::uint64_t c = 0;
  list.Add([&] {
    calls += "a";
    list.Remove(c);
    list.Add([&] { calls += "d"; });
  });
  list.Add([&] { calls += "b"; });
  c = list.Add([&] { calls += "c"; });
  list.Invoke();
  EXPECT_EQ(calls, "abc");  // c removed and d added meanwhile
  calls.clear();
  list.Invoke();
  EXPECT_EQ(calls, "abd");  // the d added by this invocation's "a" waits for the next one
  list.Remove(12345);       // an id never given changes nothing
  calls.clear();
  list.Invoke();
  EXPECT_EQ(calls, "abdd");
  list.Clear();
  EXPECT_TRUE(list.Empty());
}

}  // namespace

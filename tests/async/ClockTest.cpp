/*
 * Checks timers, delays and cancellation links on a ManualClock, whose time moves only through
 * Advance, so boundaries can be tested to the millisecond. RealClock runs on real time, so its
 * tests use wide bounds instead of exact ones.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "async/Cancellation.h"
#include "async/Clock.h"

using namespace std::chrono_literals;

namespace {

TEST(ManualClockTest, TimersFireInDueOrderAtTheirOwnTime) {
  async::ManualClock clock;
  std::vector<std::pair<int, long>> fired;
  // Scheduled out of order on purpose: the 30 ms timer comes before the 10 ms one.
  clock.Schedule(30ms, [&] { fired.emplace_back(3, clock.Now().count()); });
  clock.Schedule(10ms, [&] { fired.emplace_back(1, clock.Now().count()); });
  auto id = clock.Schedule(20ms, [&] { fired.emplace_back(2, 0); });
  EXPECT_TRUE(clock.Cancel(id));
  clock.Advance(15ms);
  ASSERT_EQ(fired.size(), 1u);
  // The clock has now moved 30 ms in two steps. The first timer must have seen 10 ms as the time,
  // not the 15 ms at which that Advance ended.
  clock.Advance(15ms);
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0].second, std::chrono::nanoseconds(10ms).count());
  EXPECT_EQ(fired[1].second, std::chrono::nanoseconds(30ms).count());
  EXPECT_FALSE(clock.Cancel(id));
}

TEST(ManualClockTest, DelayCompletesOrIsCanceled) {
  async::ManualClock clock;
  async::CancellationSource source;
  auto plain = clock.Delay(100ms);
  auto canceled = clock.Delay(100ms, source.Token());
  clock.Advance(50ms);
  source.Cancel();
  EXPECT_TRUE(canceled.IsCanceled());
  EXPECT_FALSE(plain.IsDone());
  clock.Advance(50ms);
  EXPECT_TRUE(plain.IsDone());
  EXPECT_FALSE(plain.IsFaulted());
  // Neither the finished delay nor the cancelled one leaves a timer behind.
  EXPECT_EQ(clock.PendingTimers(), 0u);
  EXPECT_TRUE(clock.Delay(0ms).IsDone());
}

TEST(CancellationTest, LinkedAndDelayedSources) {
  async::ManualClock clock;
  async::CancellationSource caller;
  async::CancellationSource timeout;
  timeout.CancelAfter(1s, &clock);
  auto linked = async::CancellationSource::CreateLinked(caller.Token(), timeout.Token());
  int calls = 0;
  auto reg = linked->Token().Register([&] { ++calls; });
  // One millisecond short of the limit nothing may happen yet. The next one cancels `timeout` and,
  // through the link, `linked`, but not the other parent.
  clock.Advance(999ms);
  EXPECT_FALSE(linked->IsCancellationRequested());
  clock.Advance(1ms);
  EXPECT_TRUE(timeout.IsCancellationRequested());
  EXPECT_TRUE(linked->IsCancellationRequested());
  EXPECT_FALSE(caller.IsCancellationRequested());
  EXPECT_EQ(calls, 1);
  // Registering on a cancelled token runs at once.
  auto late = linked->Token().Register([&] { ++calls; });
  EXPECT_EQ(calls, 2);
}

TEST(CancellationTest, DisposedSourceNoLongerFollowsItsLinks) {
  async::CancellationSource caller;
  auto linked = async::CancellationSource::CreateLinked(caller.Token(), async::CancellationToken());
  // Disposing cuts the link, so the caller's later cancel has no effect here.
  linked->Dispose();
  caller.Cancel();
  EXPECT_FALSE(linked->IsCancellationRequested());
  EXPECT_TRUE(linked->IsDisposed());
}

TEST(RealClockTest, EarlierTimerWakesTheSleepingThread) {
  async::RealClock clock;
  std::atomic<int> fired{0};
  // Each timer adds a different amount, so a final value of 1 proves that only the 30 ms timer
  // ran.
  uint64_t late = clock.Schedule(10s, [&fired] { fired += 100; });
  std::this_thread::sleep_for(20ms);  // the thread now sleeps until the late timer
  clock.Schedule(30ms, [&fired] { ++fired; });
  clock.Schedule(20s, [&fired] { fired += 1000; });
  auto start = std::chrono::steady_clock::now();
  while (fired == 0 && std::chrono::steady_clock::now() - start < 5s)
    std::this_thread::sleep_for(1ms);
  EXPECT_EQ(fired, 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  // Cancel succeeds only because the 10 s timer is still waiting.
  EXPECT_TRUE(clock.Cancel(late));
}

TEST(RealClockTest, ScaledDelayElapses) {
  async::RealClock fast(100.0);
  fast.Delay(1s).Get();
  // Now is read from the same scaled clock, so it must have covered the full second.
  EXPECT_GE(fast.Now(), std::chrono::nanoseconds(1s));
}

}  // namespace

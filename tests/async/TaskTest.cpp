#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "async/MainThreadQueue.h"
#include "async/Task.h"
#include "async/WorkerPool.h"

namespace {

async::Task<int> AddOne(async::Task<int> input) {
  int v = co_await input;
  co_return v + 1;
}

async::Task<void> Fail() {
  throw std::runtime_error("boom");
  co_return;
}

async::Task<std::string> CatchIt() {
  auto failing = Fail();
  try {
    co_await failing;
  } catch (const std::runtime_error& e) {
    co_return std::string("caught ") + e.what();
  }
  co_return std::string("none");
}

async::Task<int> OnMain(async::MainThreadQueue& queue, std::atomic<bool>& ranOnMain) {
  auto worker = async::RunOn(async::WorkerPool::Default(), [] { return 41; });
  int v = co_await worker;
  co_await async::SwitchTo(queue);
  ranOnMain = queue.IsMainThread();
  co_return v + 1;
}

TEST(TaskTest, PromiseCompletesAwaitingCoroutine) {
  async::Promise<int> p;
  auto chained = AddOne(p.GetTask());
  EXPECT_FALSE(chained.IsDone());
  p.SetValue(4);
  ASSERT_TRUE(chained.IsDone());
  EXPECT_EQ(chained.Get(), 5);
  EXPECT_FALSE(p.SetValue(9)) << "a task completes once";
}

TEST(TaskTest, ErrorsTravelThroughAwaitAndGet) {
  EXPECT_EQ(CatchIt().Get(), "caught boom");
  auto failed = Fail();
  EXPECT_TRUE(failed.IsFaulted());
  EXPECT_THROW(failed.Get(), std::runtime_error);
}

TEST(TaskTest, BrokenPromiseEndsTheTask) {
  async::Task<int> task;
  {
    async::Promise<int> p;
    task = p.GetTask();
  }
  EXPECT_THROW(task.Get(), std::logic_error);
}

TEST(TaskTest, CanceledTaskIsReportedAsCanceled) {
  async::Promise<void> p;
  p.SetError(async::TaskCanceledError());
  EXPECT_TRUE(p.GetTask().IsCanceled());
  EXPECT_THROW(p.GetTask().Get(), async::OperationCanceledError);
}

TEST(TaskTest, SwitchToResumesOnTheDrainingThread) {
  async::MainThreadQueue queue;
  queue.BindToCurrentThread();
  std::atomic<bool> ranOnMain{false};
  auto task = OnMain(queue, ranOnMain);
  while (!task.IsDone()) queue.Drain();
  EXPECT_EQ(task.Get(), 42);
  EXPECT_TRUE(ranOnMain);
}

TEST(TaskTest, MoveOnlyValues) {
  async::Promise<std::unique_ptr<int>> p;
  p.SetValue(std::make_unique<int>(7));
  auto take = [](async::Task<std::unique_ptr<int>> t) -> async::Task<int> {
    auto v = co_await t;
    co_return *v;
  };
  auto task = take(p.GetTask());
  EXPECT_EQ(task.Get(), 7);
}

TEST(MainThreadQueueTest, DrainRunsOnlyWhatWasQueuedAndContainsErrors) {
  async::MainThreadQueue queue;
  std::string errors;
  queue.SetErrorHandler([&](const std::string& m) { errors += m; });
  int ran = 0;
  queue.Post([&] {
    ++ran;
    queue.Post([&] { ++ran; });
  });
  queue.Post([] { throw std::runtime_error("bad"); });
  queue.Post([&] { ++ran; });
  EXPECT_EQ(queue.Drain(), 3u);
  EXPECT_EQ(ran, 2);
  EXPECT_NE(errors.find("bad"), std::string::npos);
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(ran, 3);
}

TEST(MainThreadQueueTest, AWaitEndsWithTheFirstPostOrItsTimeOut) {
  async::MainThreadQueue queue;
  EXPECT_FALSE(queue.WaitForAction(std::chrono::microseconds(100)));
  async::WorkerPool pool(1);
  pool.Post([&] { queue.Post([] {}); });
  // The post ends the wait: a test that waited its whole minute would hang the suite.
  EXPECT_TRUE(queue.WaitForAction(std::chrono::minutes(1)));
  EXPECT_TRUE(queue.WaitForAction(std::chrono::microseconds(0)));
  EXPECT_EQ(queue.Drain(), 1u);
}

// Posts `count` actions that can only end together, each on a thread of its own, and waits for
// them to end.
void EndTogether(async::WorkerPool& pool, int count) {
  std::latch together(count);
  std::atomic<int> ended = 0;
  for (int i = 0; i < count; ++i) {
    pool.Post([&] {
      together.arrive_and_wait();
      ++ended;
    });
  }
  together.wait();
  while (ended < count) std::this_thread::yield();
}

TEST(WorkerPoolTest, AnActionWaitingOnALaterOneGetsAThreadForIt) {
  // Threads are made on demand: the first action blocks its worker, so the pool must make a
  // second one for the action that releases it, and a third for one posted meanwhile.
  async::WorkerPool pool(3);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<int> done;
  pool.Post([&, released] {
    released.wait();
    done.set_value(1);
  });
  std::promise<void> third;
  pool.Post([&] { release.set_value(); });
  pool.Post([&] { third.set_value(); });
  EXPECT_EQ(done.get_future().get(), 1);
  third.get_future().get();

  // A burst of actions that can only end together: each thread made must make the next.
  async::WorkerPool burst(5);
  EndTogether(burst, 5);
}

TEST(WorkerPoolTest, AnActionPostedFirstRunsBeforeTheQueuedOnesOnAThreadFreeToRunAnywhere) {
  cpu_set_t process;
  ASSERT_EQ(sched_getaffinity(0, sizeof process, &process), 0);
  async::WorkerPool pool(1);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::mutex lock;
  std::vector<std::string> order;
  cpu_set_t seen;
  CPU_ZERO(&seen);
  pool.Post([&, released] {
    // The thread was started away from its maker's core; by now it may run on any of them.
    sched_getaffinity(0, sizeof seen, &seen);
    released.wait();
  });
  const auto note = [&](std::string name) {
    return [&, name] {
      std::lock_guard guard(lock);
      order.push_back(name);
    };
  };
  pool.Post(note("a"));
  pool.Post(note("b"));
  pool.PostFirst(note("first"));
  std::promise<void> over;
  pool.Post([&] { over.set_value(); });
  release.set_value();
  over.get_future().get();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "a", "b"}));
  EXPECT_TRUE(CPU_EQUAL(&seen, &process));
}

TEST(WorkerPoolTest, ThreadsStartedAheadTakeTheWorkAndThePoolStillGrowsToItsSize) {
  // Half the pool started ahead, twice: a burst that can only end with a thread for each action,
  // posted while the started ones may still be on their way, needs the pool to make the rest.
  async::WorkerPool pool(4);
  pool.Start(2);
  pool.Start(1);
  EndTogether(pool, 4);

  // Started beyond its size, a pool still runs its work and ends.
  async::WorkerPool small(1);
  small.Start(9);
  std::promise<void> ran;
  small.Post([&] { ran.set_value(); });
  ran.get_future().get();
}

TEST(WorkerPoolTest, DestructionRunsWhatWasQueuedEvenWhatActionsPostThen) {
  std::atomic<int> ran = 0;
  {
    async::WorkerPool pool(2);
    for (int i = 0; i < 8; ++i) {
      pool.Post([&] {
        ++ran;
        pool.Post([&] { ++ran; });
      });
    }
  }
  EXPECT_EQ(ran, 16);
}

}  // namespace

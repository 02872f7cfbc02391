/*
 * Covers four small building blocks: splitting text that arrives in pieces into lines, naming HTTP
 * status codes, calling event handlers in order, and resuming a coroutine on the proper thread.
 * Tests that start threads join them before checking, so each completion happens at a known point.
 * The resumption test must first bind the main-thread queue to the test thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "async/MainThreadQueue.h"
#include "async/Task.h"
#include "async/WorkerPool.h"
#include "backend/sdk/CallerContext.h"
#include "backend/sdk/EventHandlers.h"
#include "backend/sdk/HttpStatusNames.h"
#include "backend/sdk/LineSplitter.h"
#include "tests/backend/sdk/SdkTestSupport.h"

namespace {

using namespace Tarvo::TarvoApiClient;

TEST(LineSplitter, EndsLinesAtLineFeedsCarriageReturnsAndPairs) {
  struct Case {
    std::vector<std::string> pieces;
    std::vector<std::string> lines;
  };
  // A pair split across pieces counts as one end: "a\r" then "\nb\n" gives a and b. With "a\r"
  // then "\r\n", the second carriage return ends an empty line of its own.
  const std::vector<Case> cases{
      {{"a\nb\rc\r\nd"}, {"a", "b", "c", "d"}},
      {{"a\r", "\nb\n"}, {"a", "b"}},
      {{"a\r", "\r\n"}, {"a", ""}},
      {{"\n\n"}, {"", ""}},
      {{"da", "ta: x", "\n"}, {"data: x"}},
      {{"no end"}, {"no end"}},
      {{""}, {}},
  };
  for (const auto& c : cases) {
    LineSplitter splitter;
    std::vector<std::string> lines;
    for (const auto& piece : c.pieces)
      for (auto& line : splitter.Feed(piece)) lines.push_back(line);
    // Finish hands out text that had no line end, and nothing when none is left.
    if (auto last = splitter.Finish()) lines.push_back(*last);
    EXPECT_EQ(lines, c.lines) << c.pieces[0];
  }
}

TEST(HttpStatusNames, NamesOrNumbers) {
  EXPECT_EQ(HttpStatusNames::Name(401), "Unauthorized");
  EXPECT_EQ(HttpStatusNames::Name(400), "BadRequest");
  EXPECT_EQ(HttpStatusNames::Name(500), "InternalServerError");
  EXPECT_EQ(HttpStatusNames::Name(505), "HttpVersionNotSupported");
  EXPECT_EQ(HttpStatusNames::Name(499), "499");
}

TEST(EventHandlers, DefaultFirstThenSubscribersInOrder) {
  std::vector<std::string> calls;
  EventHandlers<int> event([&](int v) { calls.push_back("default " + std::to_string(v)); });
  const auto a = event.Subscribe([&](int v) { calls.push_back("a " + std::to_string(v)); });
  event.Subscribe([&](int v) { calls.push_back("b " + std::to_string(v)); });
  event.Raise(1);
  event.Unsubscribe(a);
  event.Unsubscribe(0);  // the default handler stays
  event.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"default 1", "a 1", "b 1", "default 2", "b 2"}));
}

TEST(EventHandlers, ConcurrentSubscriptionsAreAllKept) {
  std::atomic<int> count{0};
  EventHandlers<> event;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 100; ++i) event.Subscribe([&] { ++count; });
    });
  for (auto& t : threads) t.join();
  // Raised after the joins, so a subscription lost to a race would leave the count below 4 × 100.
  event.Raise();
  EXPECT_EQ(count, 400);
}

async::Task<std::thread::id> ResumeAfter(async::Task<int> task) {
  // Must be taken before the await, while the coroutine still runs on the thread that started it.
  const CallerContext context = CallerContext::Current();
  int value = co_await context.Await(task);
  EXPECT_EQ(value, 7);
  co_return std::this_thread::get_id();
}

TEST(CallerContext, ResumesOnTheMainThreadOnlyWhenStartedThere) {
  async::MainThreadQueue::Instance().BindToCurrentThread();
  async::Promise<int> promise;
  auto onMain = ResumeAfter(promise.GetTask());
  // The value is set on another thread and the join waits for that, so the coroutine's
  // continuation is already queued but has not yet run.
  std::thread([promise] { promise.SetValue(7); }).join();
  EXPECT_FALSE(onMain.IsDone());  // waits for the frame loop's drain
  ASSERT_TRUE(sdktest::DrainUntilDone(onMain));
  EXPECT_EQ(onMain.Get(), std::this_thread::get_id());

  // Started on another thread: goes on where the awaited task completed.
  std::thread::id worker;
  async::Task<std::thread::id> elsewhere;
  async::Promise<int> second;
  // This thread only runs the coroutine up to its await and then ends, so the continuation cannot
  // return to it.
  std::thread([&] { elsewhere = ResumeAfter(second.GetTask()); }).join();
  std::thread([&] {
    worker = std::this_thread::get_id();
    second.SetValue(7);
  }).join();
  EXPECT_EQ(elsewhere.Get(), worker);

  // An awaited task that is already done goes on at once.
  auto done = ResumeAfter(async::FromValue(7));
  EXPECT_TRUE(done.IsDone());
}

}  // namespace

/*
 * Drives the client's event listener end to end against a development server: log in, open the
 * stream, receive three channels, lose the connection, reconnect and stop. The handlers append
 * short texts to one list, and the test drains the main-thread queue until that list reaches an
 * expected size before comparing it. The login has to succeed first, and the server must hold the
 * open stream before the test sends events to it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/sdk/Errors.h"
#include "backend/sdk/SseEventListener.h"
#include "tests/backend/sdk/DevServerEnvironment.h"

namespace {

using Tarvo::TarvoApiClient::ApiUtil;
using Tarvo::TarvoApiClient::MatchFinishedInfo;
using Tarvo::TarvoApiClient::ScoreInfoList;
using Tarvo::TarvoApiClient::ServerSentEvent;
using Tarvo::TarvoApiClient::UserJoinedInfo;
using namespace sdktest;

class ListenerFlow : public DevServerTest {
 protected:
  void Note(std::string what) {
    std::lock_guard lock(mutex_);
    notes_.push_back(std::move(what));
  }
  // Returns a copy, so a caller can compare it without holding the lock while more notes arrive.
  std::vector<std::string> Notes() {
    std::lock_guard lock(mutex_);
    return notes_;
  }

  std::mutex mutex_;
  std::vector<std::string> notes_;
};

TEST_F(ListenerFlow, ReceivesEachChannelReconnectsAndStopsWhenCancelled) {
  auto login = auth().EnsureAuthenticatedWithRetry("device-L", "ad-L", 1, 1000, nullptr, nullptr);
  ASSERT_TRUE(DrainUntilDone(login));
  ASSERT_TRUE(auth().Authenticated());

  auto listener = ApiUtil::EventListener();
  // Back-off waits now run on the test's clock and end only when the test advances it.
  listener->SetClock(clock_);
  listener->OnConnected.Subscribe([this](auto&) { Note("connected"); });
  listener->OnError.Subscribe([this](auto&, std::exception_ptr) { Note("error"); });
  listener->OnReconnecting.Subscribe([this](auto&, int) { Note("reconnecting"); });
  listener->OnUserJoined.Subscribe(
      [this](auto&, const UserJoinedInfo& i) { Note("joined " + i.MatchId.value_or("")); });
  listener->OnScoreSubmitted.Subscribe(
      [this](auto&, const ScoreInfoList& l) { Note("scores " + std::to_string(l.Scores.size())); });
  listener->OnMatchFinished.Subscribe(
      [this](auto&, const MatchFinishedInfo& i) { Note("finished " + i.MatchId.value_or("")); });
  listener->OnEvent.Subscribe([this](auto&, const ServerSentEvent& e) {
    EXPECT_TRUE(async::MainThreadQueue::Instance().IsMainThread());
    Note("event " + e.Channel.value_or(""));
  });
  auto listening = listener->StartListeningAsync();
  ASSERT_TRUE(Server().WaitForStreams("device-L", 1, std::chrono::seconds(10)));
  ASSERT_TRUE(DrainUntil([&] { return Notes().size() == 1; }));

  Server().SendEvent("device-L", "match-join", R"({"matchId":"m1","matchStatus":0})");
  Server().SendEvent(
      "device-L", "score-submit",
      R"({"deviceId":"device-L","scores":[{"score":5,"rank":1},{"score":3,"rank":2}]})");
  Server().SendEvent("device-L", "match-event", R"({"matchId":"m1","status":2})");
  Server().SendRaw("device-L", ":heartbeat\n");
  // Seven notes: one for the connection and two for each of the three events, because the typed
  // handler and OnEvent both fire. The heartbeat adds none.
  ASSERT_TRUE(DrainUntil([&] { return Notes().size() == 7; }));
  EXPECT_EQ(Notes(),
            (std::vector<std::string>{"connected", "joined m1", "event match-join", "scores 2",
                                      "event score-submit", "finished m1", "event match-event"}));

  // A cut connection: an error, a back-off on the test's clock, then a new connection.
  Server().DropStreams(devserver::DropMode::kAbort);
  // The timer must be pending before the clock moves; an advance made earlier would not count
  // towards the wait, and the reconnect would not come.
  ASSERT_TRUE(DrainUntil([&] { return clock_.PendingTimers() == 1; }));
  clock_.Advance(std::chrono::seconds(3));
  ASSERT_TRUE(DrainUntil([&] { return Notes().size() == 10; }));
  const auto notes = Notes();
  // Skips the seven notes already compared above.
  EXPECT_EQ(std::vector<std::string>(notes.begin() + 7, notes.end()),
            (std::vector<std::string>{"error", "reconnecting", "connected"}));
  ASSERT_TRUE(Server().WaitForStreams("device-L", 1, std::chrono::seconds(10)));

  // Stopping from another thread ends the open stream at once.
  std::thread([&] { listener->StopListening(); }).join();
  ASSERT_TRUE(DrainUntilDone(listening, std::chrono::seconds(5)));
  EXPECT_NO_THROW(listening.Get());
  // Still ten notes: stopping raises neither an error nor another reconnect.
  EXPECT_EQ(Notes().size(), 10u);
}

}  // namespace

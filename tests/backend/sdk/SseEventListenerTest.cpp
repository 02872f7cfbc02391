/*
 * Exercises the event-stream listener against a fake HTTP server whose streams the tests feed
 * piece by piece. The fixture turns raised events into texts in notes_ and keeps the announced
 * back-off delays in delays_. A test registers an answer for the stream path, starts listening,
 * and drains the main-thread queue until the expected notes or delays appear. Back-offs end only
 * when the manual clock is advanced. This covers line handling, routing by channel, delay growth,
 * stopping and a throwing handler.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "async/Clock.h"
#include "async/MainThreadQueue.h"
#include "backend/runtime/ServiceHosts.h"
#include "backend/sdk/Errors.h"
#include "backend/sdk/IDefaults.h"
#include "backend/sdk/SseEventListener.h"
#include "json/Defaults.h"
#include "tests/backend/sdk/FakeBackend.h"
#include "tests/backend/sdk/SdkTestSupport.h"

namespace {

using Tarvo::TarvoApiClient::ErrorMessage;
using Tarvo::TarvoApiClient::MatchFinishedInfo;
using Tarvo::TarvoApiClient::MatchStatus;
using Tarvo::TarvoApiClient::ScoreInfoList;
using Tarvo::TarvoApiClient::ServerSentEvent;
using Tarvo::TarvoApiClient::SseEventListener;
using Tarvo::TarvoApiClient::UserJoinedInfo;
using namespace sdktest;

constexpr const char* kPath = "/v1.0.11/listen/device-1";

// A JSON string literal holding `text`.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  // Escapes quotes only, so a payload must not contain backslashes or control characters.
  for (char c : text) out += c == '"' ? std::string("\\\"") : std::string(1, c);
  return out + "\"";
}

// The message is JSON carried inside a JSON string, hence the second encoding. The line ends with
// one line feed, which comparisons with the raised text have to cut off.
std::string DataLine(int id, const std::string& channel, const std::string& payload) {
  return "data: {\"id\":" + std::to_string(id) + ",\"timestamp\":1700000000000,\"channel\":\"" +
         channel + "\",\"message\":" + Quoted(payload) + "}\n";
}

const std::string kMatch =
    R"({"id":"6f1c2d3e-0000-4000-8000-0000000000aa","name":"Final","status":"STARTED",)"
    R"("dateRange":{"startDate":"2024-03-01T10:00:00Z","endDate":"2024-03-01T11:00:00Z"}})";

// Runs a listener started on the test thread (standing for the main thread) and records what it
// raises, in order, as texts.
class Listener : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before listening starts: the handlers are expected on the main thread, and the
    // tests drain its queue from this one.
    async::MainThreadQueue::Instance().BindToCurrentThread();
    json::Defaults::Install(
        {.naming = json::NamingPolicy::kCamelCase, .nulls = json::NullHandling::kIgnore});
    FakeBackend::Instance().Reset();
    logger_ = std::make_shared<RecordingLogger>();
    listener_ = std::make_shared<SseEventListener>(
        FakeBackend::Instance().Origin() + kPath, [this] { return NextToken(); }, logger_);
    listener_->SetClock(clock_);
    listener_->OnMessage.Subscribe([this](auto&, const std::string& m) { Note("message " + m); });
    listener_->OnEvent.Subscribe(
        [this](auto&, const ServerSentEvent& e) { Note("event " + std::to_string(e.Id)); });
    listener_->OnError.Subscribe(
        [this](auto&, std::exception_ptr e) { Note("error " + ErrorMessage(e)); });
    listener_->OnConnected.Subscribe([this](auto&) { Note("connected"); });
    listener_->OnDisconnected.Subscribe([this](auto&) { Note("disconnected"); });
    listener_->OnReconnecting.Subscribe([this](auto&, int delay) {
      // delays_ has no lock; it relies on this handler running on the test thread, which also
      // reads it.
      delays_.push_back(delay);
      Note("reconnecting");
    });
    listener_->OnUserJoined.Subscribe([this](auto&, const UserJoinedInfo& i) {
      // Missing parts become empty texts, so the separating spaces remain and a gap shows in the
      // comparison.
      Note("joined " + i.TournamentName.value_or("") + " " +
           (i.User ? i.User->DisplayName.value_or("") : "") + " " +
           std::to_string(static_cast<int>(i.MatchStatus)));
    });
    listener_->OnScoreSubmitted.Subscribe([this](auto&, const ScoreInfoList& l) {
      Note("scores " + std::to_string(l.Scores.size()) + " " +
           (l.Match ? l.Match->Name.value_or("") : ""));
    });
    listener_->OnMatchFinished.Subscribe([this](auto&, const MatchFinishedInfo& i) {
      Note("finished " + i.MatchId.value_or("") + " " + std::to_string(static_cast<int>(i.Status)));
    });
  }
  void TearDown() override {
    // Disposing comes before the wait, because a listener with an open stream would not finish by
    // itself.
    listener_->Dispose();
    // A test that never calls Start leaves an empty task, which cannot be waited for.
    if (listening_.Valid()) {
      EXPECT_TRUE(DrainUntilDone(listening_));
    }
    // Cleared last, once listening has ended, because incoming events are still deserialized until
    // then.
    json::Defaults::Clear();
  }

  // Numbers its calls, so the Authorization header of a request shows which call supplied the
  // token.
  std::string NextToken() { return "token-" + std::to_string(++tokens_); }
  void Note(const std::string& what) {
    // Checks the thread for each recorded event, not just in one test.
    EXPECT_TRUE(async::MainThreadQueue::Instance().IsMainThread()) << what;
    std::lock_guard lock(mutex_);
    notes_.push_back(what);
  }
  std::vector<std::string> Notes() {
    std::lock_guard lock(mutex_);
    return notes_;
  }
  size_t Count(const std::string& prefix) {
    size_t n = 0;
    // Matches only at position 0, so counting "connected" does not include "disconnected".
    for (const auto& note : Notes()) n += note.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  void Start() { listening_ = listener_->StartListeningAsync(); }
  // Answers the stream path: `status` for the first `failures` requests, then `stream`.
  void Serve(int failures, int status, std::shared_ptr<Stream> stream) {
    // Copies of the handler share this one count through the pointer; it is atomic because
    // requests are served on other threads.
    auto served = std::make_shared<std::atomic<int>>(0);
    FakeBackend::Instance().On("GET", kPath, [=](const Request&, httplib::Response& response) {
      // Compares the count before the increment: with failures = 1, the first request sees 0 and
      // is refused, and the second sees 1 and gets the stream.
      if ((*served)++ < failures) {
        response.status = status;
        response.set_content("refused", "text/plain");
        return;
      }
      Stream::Serve(stream, response);
    });
  }

  async::ManualClock clock_;
  std::shared_ptr<RecordingLogger> logger_;
  std::shared_ptr<SseEventListener> listener_;
  async::Task<void> listening_;
  std::vector<int> delays_;
  int tokens_ = 0;
  std::mutex mutex_;
  std::vector<std::string> notes_;
};

TEST_F(Listener, RoutesEachChannelAndSkipsWhatIsNoEvent) {
  auto stream = std::make_shared<Stream>();
  Serve(0, 200, stream);
  Start();
  ASSERT_TRUE(DrainUntil([&] { return Count("connected") == 1; }));
  const std::string joined =
      R"({"tournamentName":"Cup","matchId":"m1","matchStatus":1,"user":{"displayName":"Dana"},"userId":"u1"})";
  // The first score has an empty user object and the others have none; the log lines below show a
  // type name for the first and nothing for the rest.
  const std::string scores =
      R"({"deviceId":"device-1","match":)" + kMatch +
      R"(,"scores":[{"score":30,"rank":1,"userId":"a","user":{}},)"
      R"({"score":20,"rank":2,"userId":"b","createdAt":"2024-03-01T10:20:30Z"},)"
      R"({"score":10,"rank":3,"userId":"c"}]})";
  // Two lines in one push: the heartbeat, then an empty line ended by a pair.
  stream->Push(":heartbeat\n\r\n");
  stream->Push("event: match-join\n");
  stream->Push(DataLine(1, "match-join", joined));
  // A line may arrive in pieces, with any of the three line ends.
  const std::string second = "data:" + DataLine(2, "score-submit", scores).substr(5);
  stream->Push(second.substr(0, 40));
  // Takes the rest of the line without its final line feed and ends it with a carriage return. The
  // line feed of that pair opens the next push, so the two must count as one line end across
  // pieces.
  stream->Push(second.substr(40, second.size() - 41) + "\r");
  stream->Push("\n" + DataLine(3, "match-event", R"({"matchId":"m1","status":"FINISHED"})"));
  // Channel names are compared with case, so this raises the general event but no "joined" note.
  stream->Push(DataLine(4, "Match-Join", R"({"matchId":"x"})"));
  // The word in the payload is enough for the line to be taken as a heartbeat: neither a message
  // nor event 5 is raised.
  stream->Push(DataLine(5, "other", R"({"note":"heartbeat"})"));
  // Here the message is an object, not a string. The raw message is still raised, but
  // deserializing fails, so event 6 is missing and an error is logged.
  stream->Push(R"(data: {"id":6,"channel":"match-join","message":{"matchId":"m1"}})"
               "\n");
  // A payload of null also counts as a deserialization error, so event 7 is missing too.
  stream->Push(DataLine(7, "match-event", "null"));
  // An empty list still reaches the score handler. Without a match the name is empty, which leaves
  // the trailing space in "scores 0 ".
  stream->Push(DataLine(8, "score-submit", R"({"scores":[]})"));
  // Event 8 was pushed last and lines are handled in order, so its note shows that the earlier
  // ones are done.
  ASSERT_TRUE(DrainUntil([&] { return Count("event 8") == 1; }));

  // The data text without "data:", trimmed.
  const std::string first = DataLine(1, "match-join", joined);
  const auto notes = Notes();
  ASSERT_GE(notes.size(), 4u);
  EXPECT_EQ(notes[0], "connected");
  // Drops the six characters of "data: " in front and the line feed at the end, hence the size
  // minus 7.
  EXPECT_EQ(notes[1], "message " + first.substr(6, first.size() - 7));
  EXPECT_EQ(notes[2], "joined Cup Dana 1");
  EXPECT_EQ(notes[3], "event 1");
  std::vector<std::string> rest;
  // Starts after the connection and the three notes of event 1; the raw messages are left out and
  // counted separately below.
  for (size_t i = 4; i < notes.size(); ++i)
    if (notes[i].rfind("message", 0) != 0) rest.push_back(notes[i]);
  EXPECT_EQ(rest, (std::vector<std::string>{"scores 3 Final", "event 2", "finished m1 2", "event 3",
                                            "event 4", "scores 0 ", "event 8"}));
  EXPECT_EQ(Count("message"), 7u);  // every data line but the heartbeat one

  const auto info = logger_->Starting("INFO");
  const std::vector<std::string> logged(info.begin(), info.end());
  EXPECT_EQ(logged[0], "INFO Heartbeat received. Continuing...");
  EXPECT_EQ(logged[1], "INFO Empty line received. Continuing...");
  EXPECT_EQ(logged[2], "INFO Invalid data received: event: match-join. Continuing...");
  EXPECT_EQ(logged[3], "INFO Received UserJoined Message: Tarvo.TarvoApiClient.Profile, Cup, m1");
  EXPECT_EQ(logged[4], "INFO Received Score Message: Tarvo.TarvoApiClient.Profile, 30, 1, Final");
  EXPECT_EQ(logged[5], "INFO Received Score Message: , 20, 2, Final");
  EXPECT_EQ(logged[6], "INFO Received Score Message: , 10, 3, Final");
  EXPECT_EQ(logged[7], "INFO Received MatchFinished Message: m1");
  EXPECT_EQ(logged[8], "INFO Heartbeat received. Continuing...");
  const auto errors = logger_->Starting("ERROR");
  // One for event 6 and one for event 7.
  ASSERT_EQ(errors.size(), 2u);
  for (const auto& e : errors)
    EXPECT_EQ(e.rfind("ERROR Error occurred while deserializing ServerSentEvent: ", 0), 0u) << e;

  const auto requests = FakeBackend::Instance().RequestsTo(kPath);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Header("Accept"), "text/event-stream");
  EXPECT_EQ(requests[0].Header("Authorization"), "Bearer token-1");
  EXPECT_EQ(requests[0].Header("Connection"), "keep-alive");

  // Stopping ends the open connection at once and listening quietly.
  std::thread([this] { listener_->StopListening(); }).join();
  ASSERT_TRUE(DrainUntilDone(listening_));
  EXPECT_NO_THROW(listening_.Get());
  // A requested stop is not reported as a failed connection.
  EXPECT_EQ(Count("error"), 0u);
  EXPECT_EQ(logger_->Starting("INFO Stopping listening").size(), 1u);
}

TEST_F(Listener, BacksOffExponentiallyAndStartsOverAfterAConnection) {
  auto stream = std::make_shared<Stream>();
  stream->Close();  // the stream ends at once, without data: disconnected, then a back-off
  auto served = std::make_shared<std::atomic<int>>(0);
  FakeBackend::Instance().On("GET", kPath, [=](const Request&, httplib::Response& response) {
    // Counts from 1, so n is the number of the request: the seventh gets the stream and the others
    // 401.
    const int n = ++*served;
    if (n == 7) return Stream::Serve(stream, response);
    response.status = 401;
  });
  Start();
  for (int failure = 1; failure <= 7; ++failure) {
    // Each round waits for a new delay and then advances the clock by exactly that much. Seven
    // rounds therefore let through requests 2 to 8.
    ASSERT_TRUE(DrainUntil([&] { return delays_.size() == static_cast<size_t>(failure); }))
        << failure;
    clock_.Advance(std::chrono::milliseconds(delays_.back()));
  }
  ASSERT_TRUE(FakeBackend::Instance().WaitForRequests(kPath, 8));
  ASSERT_TRUE(DrainUntil([&] { return delays_.size() == 8; }));
  // Six failures, a connection (request 7) whose empty stream waits the first delay, then
  // failures again from the second.
  const std::vector<std::pair<int, int>> ranges{{2000, 2999},   {4000, 4999},   {8000, 8999},
                                                {16000, 16999}, {30000, 30999}, {30000, 30999},
                                                {2000, 2999},   {4000, 4999}};
  // The base delay doubles from 2000 ms and less than a second is added. The fifth would be 32000
  // and is held at 30000, as is the sixth.
  for (size_t i = 0; i < ranges.size(); ++i) {
    EXPECT_GE(delays_[i], ranges[i].first) << i;
    EXPECT_LE(delays_[i], ranges[i].second) << i;
  }
  EXPECT_EQ(Count("connected"), 1u);
  EXPECT_EQ(Count("disconnected"), 1u);
  EXPECT_EQ(Notes()[0],
            "error Response status code does not indicate success: 401 (Unauthorized).");
  // The token read by the constructor serves every connection.
  for (const auto& r : FakeBackend::Instance().RequestsTo(kPath))
    EXPECT_EQ(r.Header("Authorization"), "Bearer token-1");

  // A stop during a back-off takes effect when the wait is over: no new request.
  listener_->StopListening();
  clock_.Advance(std::chrono::milliseconds(delays_.back()));
  ASSERT_TRUE(DrainUntilDone(listening_));
  EXPECT_EQ(FakeBackend::Instance().RequestsTo(kPath).size(), 8u);

  // A stopped listener does not listen again.
  auto again = listener_->StartListeningAsync();
  // Checked without draining the queue: the task must be complete as soon as the call returns.
  EXPECT_TRUE(again.IsDone());
  EXPECT_EQ(FakeBackend::Instance().RequestsTo(kPath).size(), 8u);
}

TEST_F(Listener, OnlyTheLeadingFieldNameIsStrippedAndLongLinesAreDropped) {
  // A listener of its own, made while the line limit is small.
  backend::runtime::ServiceHosts::Set(Tarvo::TarvoApiClient::IDefaults::kNotificationMaxLineSetting,
                                      "300");
  listener_ = std::make_shared<SseEventListener>(
      FakeBackend::Instance().Origin() + kPath, [] { return std::string("t"); }, logger_);
  // The setting is process-wide, so it is changed again right away. The listener took its limit in
  // the constructor, which is why the error below still names 300.
  backend::runtime::ServiceHosts::Set(Tarvo::TarvoApiClient::IDefaults::kNotificationMaxLineSetting,
                                      "");
  // The fixture's handlers belong to the listener replaced above; this one records messages only,
  // so notes_ holds nothing else.
  listener_->OnMessage.Subscribe([this](auto&, const std::string& m) { Note("message " + m); });
  auto stream = std::make_shared<Stream>();
  Serve(0, 200, stream);
  Start();
  // Waits for the request, since this listener has no handler that would note the connection.
  ASSERT_TRUE(FakeBackend::Instance().WaitForRequests(kPath, 1));
  const std::string inside = DataLine(1, "other", "data: kept");
  stream->Push(inside);
  stream->Push("data: " + std::string(5000, 'x') + "\r\n");  // one line, cut and dropped
  stream->Push("data:" + DataLine(2, "other", "").substr(5, std::string::npos) + "\r\n");
  // Two messages from three data lines: the long one raises none, and the line after it is read
  // normally.
  ASSERT_TRUE(DrainUntil([&] { return Count("message") == 2; }));
  EXPECT_EQ(Notes()[0], "message " + inside.substr(6, inside.size() - 7));
  // The "data:" inside the payload survives; removing each occurrence would alter the content.
  EXPECT_NE(Notes()[0].find("\"message\":\"data: kept\""), std::string::npos);
  const auto dropped = logger_->Starting("ERROR A notification line longer than 300 bytes");
  ASSERT_EQ(dropped.size(), 1u);
  // The log entry must not repeat the whole line, which was 5006 bytes long.
  EXPECT_LT(dropped[0].size(), 400u);
}

// An answer that is not the stream, and a stream that ends without data, wait for the back-off
// before the next request: a server answering at once with nothing is not asked hundreds of
// times a second.
TEST_F(Listener, AnswersThatAreNoStreamWaitForTheBackOff) {
  struct Case {
    std::string label;
    int status;
    std::string contentType;
    std::string body;
  };
  const std::vector<Case> cases{
      {"no content", 204, "", ""},
      {"refused", 503, "text/plain", "busy"},
      {"a web page", 200, "text/html", "<html>data: {}</html>"},
      {"an empty stream", 200, "text/event-stream", ""},
      {"heartbeats only", 200, "text/event-stream", ":heartbeat\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    FakeBackend::Instance().Reset();
    FakeBackend::Instance().On("GET", kPath, [c](const Request&, httplib::Response& response) {
      response.status = c.status;
      if (!c.contentType.empty()) response.set_content(c.body, c.contentType);
    });
    // A clock for each case, so the pending timer counted below can only come from this listener.
    async::ManualClock clock;
    auto listener = std::make_shared<SseEventListener>(
        FakeBackend::Instance().Origin() + kPath, [] { return std::string("t"); }, logger_);
    listener->SetClock(clock);
    auto listening = listener->StartListeningAsync();
    ASSERT_TRUE(DrainUntil([&] { return clock.PendingTimers() == 1; }));
    // Real time in which a listener that skipped the back-off would send again. The manual clock
    // stands still meanwhile, so the count must stay at one.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    async::MainThreadQueue::Instance().Drain();
    EXPECT_EQ(FakeBackend::Instance().RequestsTo(kPath).size(), 1u);
    listener->StopListening();
    // Longer than the largest delay of 30999 ms, so the wait ends whatever was chosen. The stop
    // came first, so no request follows.
    clock.Advance(std::chrono::seconds(31));
    ASSERT_TRUE(DrainUntilDone(listening));
    EXPECT_EQ(FakeBackend::Instance().RequestsTo(kPath).size(), 1u);
  }
}

TEST_F(Listener, AFailingErrorHandlerEndsListeningWithItsError) {
  // The null stream is never served: listening ends after the first answer, so no second request
  // arrives.
  Serve(1, 500, nullptr);
  // Runs after the fixture's own error handler, as subscribers are called in order, and its
  // exception leaves through the listening task.
  listener_->OnError.Subscribe([](auto&, std::exception_ptr) { throw std::runtime_error("boom"); });
  Start();
  ASSERT_TRUE(DrainUntilDone(listening_));
  EXPECT_THROW(listening_.Get(), std::runtime_error);
  // The exception comes before the back-off, so no delay is announced.
  EXPECT_EQ(Count("reconnecting"), 0u);
}

// An address without a scheme is refused by the constructor itself, before listening could start.
TEST(ListenerAddress, MustBeAbsolute) {
  EXPECT_ANY_THROW(SseEventListener(
      "127.0.0.1/listen/x", [] { return std::string(); }, nullptr));
}

}  // namespace

// The tournament notification stream: one event of each channel reaches the device's stream, and
// refusals, heartbeats, raw lines and drops behave as the listener expects of a server.
#include <gtest/gtest.h>

#include <chrono>

#include "backend/services/tournament/TournamentRestControllerApi.h"
#include "tests/tools/devserver/DevServerFixture.h"
#include "tests/tools/devserver/StreamReader.h"

namespace devserver::testing {
namespace {

namespace TA = Tarvo::BTournamentApi::Api;
using namespace std::chrono_literals;

// The limit of a single wait. A hundred of the 50 ms heartbeats fit into it.
constexpr auto kWait = 5s;

ServerOptions QuickHeartbeat() {
  ServerOptions options;
  options.heartbeat = 50ms;
  return options;
}

class Stream : public DevServerTest {
 protected:
  Stream() : DevServerTest(QuickHeartbeat()) {}

  std::string Url(const std::string& deviceId) const {
    return "http://" + server_.NotificationHost() + "/v1.0.11/listen/" + deviceId;
  }
};

// The order of the calls fixes the order of the four events: Ann's join, Bob's join, the score and
// the end of the match. The indexes below rely on it.
TEST_F(Stream, EachChannelReachesThePlayersDevice) {
  const Player ann = NewPlayer("device-1");
  const Player bob = NewPlayer("device-2");
  StreamReader reader(Url("device-1"), ann.access);
  // The stream has to be open before the first join, since an event sent while no stream is open
  // reaches nobody.
  ASSERT_TRUE(server_.WaitForStreams("device-1", 1, kWait));

  auto annApi = Api<TA::TournamentRestControllerApi>(ann.access);
  const auto player = annApi->JoinTournament("Daily Cup");
  Api<TA::TournamentRestControllerApi>(bob.access)->JoinTournament("Daily Cup");
  annApi->SubmitScore(player->Id.ToString(), 77);
  ASSERT_TRUE(server_.FinishMatch(player->Match->Id));
  ASSERT_TRUE(reader.WaitForDataLines(4, kWait));

  const std::vector<std::string> lines = reader.DataLines();
  std::vector<json::Object> events;
  for (const std::string& line : lines) events.push_back(json::Serializer::Parse(line).as_object());
  // An event's "message" is JSON text inside the event's own JSON, so it takes a second parse.
  auto payload = [&](std::size_t i) {
    return json::Serializer::Parse(events[i].at("message").as_string()).as_object();
  };
  const std::string matchId = player->Match->Id.ToString();

  EXPECT_EQ(events[0].at("channel").as_string(), "match-join");
  // The status follows the match: 0 while Ann waits alone, 1 once Bob has joined, 2 after
  // FinishMatch.
  EXPECT_EQ(payload(0).at("matchStatus"), json::Value(0));
  EXPECT_EQ(events[1].at("channel").as_string(), "match-join");
  const json::Object joined = payload(1);
  EXPECT_EQ(joined.at("tournamentName").as_string(), "Daily Cup");
  EXPECT_EQ(joined.at("matchId").as_string(), matchId);
  EXPECT_EQ(joined.at("matchStatus"), json::Value(1));
  // Ann's stream reports the player who joined, not the one who listens.
  EXPECT_EQ(joined.at("userId").as_string(), bob.user.Id.ToString());
  EXPECT_EQ(joined.at("user").at("displayName"), json::Value(*bob.user.Username));

  EXPECT_EQ(events[2].at("channel").as_string(), "score-submit");
  const json::Object scores = payload(2);
  EXPECT_EQ(scores.at("deviceId").as_string(), "device-1");
  EXPECT_EQ(scores.at("match").at("name").as_string(), "Daily Cup #1");
  const auto& list = scores.at("scores").as_array();
  // Bob has submitted nothing and is listed all the same, behind Ann's 77.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].at("score"), json::Value(77));
  EXPECT_EQ(list[0].at("rank"), json::Value(1));
  EXPECT_EQ(list[0].at("userId").as_string(), ann.user.Id.ToString());
  EXPECT_TRUE(list[0].at("createdAt").is_string());

  EXPECT_EQ(events[3].at("channel").as_string(), "match-event");
  EXPECT_EQ(payload(3).at("matchId").as_string(), matchId);
  EXPECT_EQ(payload(3).at("status"), json::Value(2));

  EXPECT_LT(events[0].at("id").as_int64(), events[3].at("id").as_int64());
  EXPECT_TRUE(events[3].at("timestamp").is_int64());
}

TEST_F(Stream, HeartbeatsRawTextAndDrops) {
  const Player ann = NewPlayer("device-1");
  {
    StreamReader reader(Url("device-1"), ann.access);
    ASSERT_TRUE(reader.WaitForLine(":heartbeat", kWait));
    // Both sends return the number of streams they reached. The raw line is no data line, so the
    // one data line awaited below is that of SendEvent.
    EXPECT_EQ(server_.SendRaw("device-1", "event: custom\n"), 1u);
    EXPECT_EQ(server_.SendEvent("device-1", "other", "{}"), 1u);
    ASSERT_TRUE(reader.WaitForLine("event: custom", kWait));
    ASSERT_TRUE(reader.WaitForDataLines(1, kWait));
    // kClose ends the response properly, so curl reports success and the 200 stands.
    server_.DropStreams(DropMode::kClose);
    ASSERT_TRUE(reader.WaitForEnd(kWait));
    EXPECT_EQ(reader.Result(), CURLE_OK);
    EXPECT_EQ(reader.Status(), 200);
    EXPECT_EQ(server_.OpenStreams("device-1"), 0u);
  }
  {
    StreamReader reader(Url("device-1"), ann.access);
    ASSERT_TRUE(server_.WaitForStreams("device-1", 1, kWait));
    // kAbort breaks the response off, which curl reports as an error. A listener can thus tell the
    // two drops apart.
    server_.DropStreams(DropMode::kAbort);
    ASSERT_TRUE(reader.WaitForEnd(kWait));
    EXPECT_NE(reader.Result(), CURLE_OK);
  }
}

TEST_F(Stream, RefusedWithoutTokenOrUnderAFault) {
  const Player ann = NewPlayer("device-1");
  {
    StreamReader reader(Url("device-1"), "");
    // A refusal ends the response instead of leaving it open, so the wait for the end comes before
    // the status is read.
    ASSERT_TRUE(reader.WaitForEnd(kWait));
    EXPECT_EQ(reader.Status(), 401);
  }
  // The token is good this time, so the 503 is the fault's doing; the one listen call uses it up.
  server_.InjectFault("Notifications.Listen", {.status = 503, .times = 1});
  {
    StreamReader reader(Url("device-1"), ann.access);
    ASSERT_TRUE(reader.WaitForEnd(kWait));
    EXPECT_EQ(reader.Status(), 503);
  }
  EXPECT_EQ(server_.SendEvent("device-1", "match-event", "{}"), 0u) << "no stream is open";
}

}  // namespace
}  // namespace devserver::testing

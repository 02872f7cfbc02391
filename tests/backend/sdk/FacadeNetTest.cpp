/*
 * Checks the requests that the objects and calls handed out by ApiUtil send over HTTP: activity
 * records, the user API and the event listener. Tests place token and user files in the data
 * directory, act through ApiUtil, and then examine what FakeBackend recorded. Credentials and
 * device id thus travel from the stored files into headers and paths, while the game id comes from
 * Init.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "async/Clock.h"
#include "backend/sdk/ApiUtil.h"
#include "backend/sdk/Authentication.h"
#include "backend/sdk/SseEventListener.h"
#include "backend/services/user/UserRestControllerApi.h"
#include "json/Defaults.h"
#include "tests/backend/sdk/FakeBackend.h"
#include "tests/backend/sdk/SdkTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using Tarvo::TarvoApiClient::ApiUtil;
using namespace sdktest;

constexpr const char* kGameId = "6f1c2d3e-0000-4000-8000-00000000abcd";

class FacadeNet : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server is shared by the whole program, so old requests would spoil the counts. Its first
    // use also sets the host settings, here before Init.
    FakeBackend::Instance().Reset();
    logger_ = std::make_shared<RecordingLogger>();
    ApiUtil::Init(kGameId, dir_.Path(), logger_);
  }
  void TearDown() override { json::Defaults::Clear(); }

  // Stores a signed-in user of `deviceId`, then lets the event listener connect once and stop
  // at its first reconnect.
  void ListenOnceAs(const std::string& deviceId) {
    WriteText(dir_.File("tokenData.dat"), TokenFile("listen.token.x", "r"));
    // The fields are all given because a user file with only some of them counts as damaged. The
    // device id is pasted in unescaped, so it must not contain quotes or backslashes.
    WriteText(dir_.File("user.dat"),
              R"({"region":"US","id":"6f1c2d3e-0000-4000-8000-000000000001","username":"p",)"
              R"("deviceId":")" +
                  deviceId +
                  R"(","vendorAdId":"v","game":"g",)"
                  R"("profile":{"displayName":"P","avatarIconUrl":"a"},"gameData":{}})");
    auto listener = ApiUtil::EventListener();
    async::ManualClock clock;
    listener->SetClock(clock);
    // Stopping at the first reconnect limits the listener to one request.
    listener->OnReconnecting.Subscribe([](auto& sender, int) { sender.StopListening(); });
    async::Task<void> listening;
    std::thread([&] { listening = listener->StartListeningAsync(); }).join();
    while (clock.PendingTimers() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The loop above waits for the listener's timer to exist: advancing earlier would leave a
    // timer set afterwards waiting for good, as this clock moves only by hand.
    clock.Advance(std::chrono::seconds(31));
    // Get also keeps the local clock alive until the listener has finished with it.
    EXPECT_NO_THROW(listening.Get());
  }

  testsupport::TempDir dir_{"sdk-test"};
  std::shared_ptr<RecordingLogger> logger_;
};

TEST_F(FacadeNet, ActivityRecordsAreSentWithoutWaiting) {
  WriteText(dir_.File("tokenData.dat"), TokenFile("stored.token.x", "r"));
  ApiUtil::LogActivity("DIRECT_LAUNCH", "");
  ApiUtil::SaveActivity("device-1", "MAX_RETRIES_ERROR", "it & failed");
  // The calls return nothing to wait on, so arrival is awaited at the server. Paths are compared
  // whole, so a request to ".../activities/save" doesn't count here.
  ASSERT_TRUE(FakeBackend::Instance().WaitForRequests("/v1.0.8/activities", 1));
  ASSERT_TRUE(FakeBackend::Instance().WaitForRequests("/v1.0.8/activities/save", 1));
  const auto created = FakeBackend::Instance().RequestsTo("/v1.0.8/activities").at(0);
  EXPECT_EQ(created.method, "POST");
  EXPECT_EQ(created.Param("name"), "DIRECT_LAUNCH");
  EXPECT_EQ(created.Param("data"), "");
  EXPECT_EQ(created.Header("Authorization"), "Bearer stored.token.x");
  EXPECT_EQ(created.Header("X-GAME-ID"), std::string(kGameId));
  const auto saved = FakeBackend::Instance().RequestsTo("/v1.0.8/activities/save").at(0);
  EXPECT_EQ(saved.Param("deviceId"), "device-1");
  // An unescaped "&" would have ended the value after "it ".
  EXPECT_EQ(saved.Param("data"), "it & failed");
  // The refused records (404 here) leave no trace.
  EXPECT_TRUE(logger_->Lines().empty());
}

TEST_F(FacadeNet, WithoutATokenNoAuthorizationIsSent) {
  FakeBackend::Instance().On("POST", "/v3/users", [](const Request&, httplib::Response& r) {
    r.set_content("null", "application/json");
  });
  auto api = ApiUtil::UserApi();
  // The JSON null of the answer becomes an empty optional, not an error.
  EXPECT_FALSE(api->Create("d", "v").has_value());
  const auto request = FakeBackend::Instance().RequestsTo("/v3/users").at(0);
  EXPECT_EQ(request.Header("Authorization"), "<none>");
  EXPECT_EQ(request.Header("X-GAME-ID"), std::string(kGameId));
}

TEST_F(FacadeNet, TheEventListenerListensForTheStoredUsersDevice) {
  // The refusal sends the listener into its reconnect, where the helper stops it.
  FakeBackend::Instance().On("GET", "/v1.0.11/listen/device-7",
                             [&](const Request&, httplib::Response& r) { r.status = 503; });
  ListenOnceAs("device-7");
  const auto requests = FakeBackend::Instance().RequestsTo("/v1.0.11/listen/device-7");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Header("Authorization"), "Bearer listen.token.x");
}

TEST_F(FacadeNet, AStoredDeviceIdStaysOneSegmentOfTheListenAddress) {
  // Unescaped, this id would climb out of the listen path and turn "x=1" into a query. No handler
  // is set, and the resulting 404 leads to a reconnect as well.
  ListenOnceAs("../../admin?x=1#");
  // Takes all requests, not those to one path, so that one gone astray would show.
  const auto requests = FakeBackend::Instance().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/v1.0.11/listen/../../admin?x=1#");  // decoded by the server
  EXPECT_TRUE(requests[0].query.empty());
}

}  // namespace

/*
 * Drives the game's authentication from start to finish against a development server, with a clock
 * the tests move by hand. A stored valid token is reused, an expired one is refreshed, and without
 * a token the flow creates a user and asks for a token by password. Authenticate starts the task,
 * the Drain helpers run the main-thread queue until it ends or waits for its back-off, and
 * clock_.Advance releases that wait. Results are read from the callbacks, the two stored files,
 * the server's record of exchanges and activities, and the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "backend/runtime/ApiException.h"
#include "backend/sdk/Errors.h"
#include "json/Serializer.h"
#include "tests/backend/sdk/DevServerEnvironment.h"

namespace {

using Tarvo::TarvoApiClient::ErrorMessage;
using namespace sdktest;

// A fault that answers `status` with `body` every time.
devserver::Fault Answer(int status, std::string body) {
  // The repeat count keeps its default here; tests that want a single failure set times to 1
  // afterwards.
  devserver::Fault fault;
  fault.status = status;
  fault.body = std::move(body);
  return fault;
}

// One authentication as the game starts it, recording its callbacks.
class Flow : public DevServerTest {
 protected:
  // A maximum of retries counts attempts, the first included, and the 1000 passed on is the first
  // back-off in milliseconds. The callbacks write to the fixture's counters, which a test resets
  // before it starts a second flow.
  async::Task<void> Authenticate(const std::string& device, int maxRetries = 5,
                                 std::function<void()> extra = nullptr) {
    return auth().EnsureAuthenticatedWithRetry(
        device, "ad-" + device, maxRetries, 1000,
        [this, extra] {
          EXPECT_TRUE(async::MainThreadQueue::Instance().IsMainThread());
          // Counted before the extra step runs, so an attempt whose callback throws is counted
          // too.
          ++callbacks_;
          if (extra) extra();
        },
        [this](std::exception_ptr e) {
          EXPECT_TRUE(async::MainThreadQueue::Instance().IsMainThread());
          errors_.push_back(e);
        });
  }
  // Runs a first authentication to completion and forgets what it left in the logs.
  void AuthenticateOnce(const std::string& device) {
    auto task = Authenticate(device);
    ASSERT_TRUE(DrainUntilDone(task));
    task.Get();
    ASSERT_EQ(callbacks_, 1);
    // The activity requests may still be under way when the task ends. Waiting for all three
    // before the records are cleared keeps a late one from showing up among those of the next
    // flow.
    ASSERT_TRUE(WaitForActivityExchanges(3));
    Server().Modify([](devserver::Store& s) { s.activities.clear(); });
    Server().ClearExchanges();
    logger_->Clear();
    callbacks_ = 0;
  }
  // Drains the main-thread queue until the flow waits on the test's clock.
  bool DrainUntilWaiting() {
    // The one pending timer is the back-off between two attempts, so at this point the failed
    // attempt has finished its clean-up and the next has not begun.
    return DrainUntil([this] { return clock_.PendingTimers() == 1; });
  }
  bool Stored(const std::string& file) const { return std::filesystem::exists(dir_.File(file)); }

  int callbacks_ = 0;
  std::vector<std::exception_ptr> errors_;
};

TEST_F(Flow, TheFirstAuthenticationCreatesAUserAndStoresBothFiles) {
  std::vector<bool> changes;
  const auto id =
      auth().OnAuthenticationStateChanged.Subscribe([&](bool s) { changes.push_back(s); });
  auto task = Authenticate("device-A");
  ASSERT_TRUE(DrainUntilDone(task));
  // The handler refers to a local vector, so it is removed before that vector goes out of scope.
  auth().OnAuthenticationStateChanged.Unsubscribe(id);
  EXPECT_NO_THROW(task.Get());
  EXPECT_EQ(callbacks_, 1);
  EXPECT_TRUE(errors_.empty());
  // One successful login reports one change of state, not one for the user and another for the
  // token.
  EXPECT_EQ(changes, std::vector<bool>{true});

  EXPECT_TRUE(auth().Authenticated());
  EXPECT_FALSE(auth().IsTokenExpired());
  EXPECT_EQ(auth().User().DeviceId, "device-A");
  EXPECT_TRUE(auth().HasUser());
  // Finding the text at position 0 is a starts-with test: the file is indented JSON with the
  // access token first.
  EXPECT_EQ(sdktest::ReadText(dir_.File("tokenData.dat")).rfind("{\n  \"access_token\": \"", 0),
            0u);

  std::vector<devserver::Exchange> exchanges;
  // Activity requests are left out, because they are not part of the create-then-token sequence
  // whose order is checked here.
  for (const auto& e : Server().Exchanges())
    if (!IsActivity(e)) exchanges.push_back(e);
  ASSERT_EQ(exchanges.size(), 2u);
  EXPECT_EQ(exchanges[0].operation, "UserRestControllerApi.Create");
  // The user is created before any token exists, so this request goes out without authorization.
  EXPECT_EQ(exchanges[0].Header("Authorization"), "");
  EXPECT_EQ(exchanges[0].Header("X-GAME-ID"), kGameId);  // the trailing blank is trimmed
  EXPECT_NE(exchanges[0].target.find("deviceId=device-A"), std::string::npos);
  EXPECT_NE(exchanges[0].target.find("vendorAdId=ad-device-A"), std::string::npos);
  EXPECT_EQ(exchanges[1].operation, "IdentityServer.Token");
  // A fresh login uses the password grant; the refresh test below expects the refresh_token grant
  // on the same operation.
  EXPECT_NE(exchanges[1].requestBody.find("grant_type=password"), std::string::npos);

  // The names stand in alphabetical order, not in the order of the flow, where the user is created
  // before the launch is recorded.
  EXPECT_EQ(Activities(3),
            (std::vector<std::string>{"LOGIN_AND_LAUNCH", "SUCCESSFUL_KEYCLOAK_AUTHENTICATION",
                                      "SUCCESSFUL_USER_CREATION"}));
  Server().Inspect([](const devserver::Store& s) {
    for (const auto& a : s.activities) {
      // Sent before a token was stored: for the device only.
      if (a.name == "SUCCESSFUL_USER_CREATION") {
        EXPECT_EQ(a.userId, "");
      } else if (a.name == "LOGIN_AND_LAUNCH") {
        EXPECT_NE(a.userId, "");
      }
    }
  });
  const auto info = logger_->Starting("INFO User creation is successful");
  ASSERT_EQ(info.size(), 1u);
  EXPECT_NE(info[0].find("(deviceId: device-A, name: "), std::string::npos);
  // The token file was missing at the start, which is the normal state of a first launch and must
  // not be logged as an error.
  EXPECT_TRUE(logger_->Starting("ERROR").empty());
}

TEST_F(Flow, AStoredValidTokenIsReused) {
  AuthenticateOnce("device-B");
  const std::string token = auth().AccessToken();
  auto task = Authenticate("device-B");
  ASSERT_TRUE(DrainUntilDone(task));
  task.Get();
  EXPECT_EQ(callbacks_, 1);
  // The same token, together with the two zero counts below, shows that a valid token is used
  // without asking either service.
  EXPECT_EQ(auth().AccessToken(), token);
  // A launch on a stored token is recorded as DIRECT_LAUNCH, while one that needed a login is
  // LOGIN_AND_LAUNCH.
  EXPECT_EQ(Activities(1), std::vector<std::string>{"DIRECT_LAUNCH"});
  EXPECT_EQ(CountOf("UserRestControllerApi.Create"), 0u);
  EXPECT_EQ(CountOf("IdentityServer.Token"), 0u);
}

TEST_F(Flow, AnExpiredTokenIsRefreshed) {
  // A lifetime of zero makes the access token expire as soon as it is issued. It has to be set
  // before the first authentication and raised afterwards, or the refreshed token would be expired
  // as well.
  Server().SetTokenLifetimes(std::chrono::seconds(0), std::chrono::seconds(1800));
  AuthenticateOnce("device-C");
  Server().SetTokenLifetimes(std::chrono::seconds(300), std::chrono::seconds(1800));
  const std::string expired = auth().AccessToken();
  ASSERT_TRUE(auth().IsTokenExpired());
  std::vector<bool> changes;
  const auto id =
      auth().OnAuthenticationStateChanged.Subscribe([&](bool s) { changes.push_back(s); });
  auto task = Authenticate("device-C");
  ASSERT_TRUE(DrainUntilDone(task));
  auth().OnAuthenticationStateChanged.Unsubscribe(id);
  task.Get();
  EXPECT_EQ(callbacks_, 1);
  // A refresh also reports the authenticated state, once.
  EXPECT_EQ(changes, std::vector<bool>{true});
  EXPECT_NE(auth().AccessToken(), expired);
  EXPECT_FALSE(auth().IsTokenExpired());
  // The token request is the whole exchange: a refresh neither creates nor fetches a user.
  EXPECT_EQ(Operations(), (std::vector<std::string>{"IdentityServer.Token"}));
  EXPECT_NE(Server().Exchanges()[0].requestBody.find("grant_type=refresh_token"),
            std::string::npos);
  EXPECT_EQ(logger_->Starting("WARNING"),
            std::vector<std::string>{"WARNING Access Token expired, refreshing..."});
  EXPECT_EQ(Activities(1), std::vector<std::string>{"DIRECT_LAUNCH"});
}

TEST_F(Flow, AFailedRefreshDeletesBothFilesAndTheNextAttemptLogsInAgain) {
  Server().SetTokenLifetimes(std::chrono::seconds(0), std::chrono::seconds(1800));
  AuthenticateOnce("device-D");
  Server().SetTokenLifetimes(std::chrono::seconds(300), std::chrono::seconds(1800));
  // The access token is already expired, so the flow must refresh, and the server now answers that
  // with a 400.
  Server().RevokeRefreshTokens();
  auto task = Authenticate("device-D");
  // The first attempt fails and waits for its back-off on the test's clock.
  ASSERT_TRUE(DrainUntilWaiting());
  // Both files are gone before the back-off begins. The next attempt therefore finds no token and
  // goes through a complete login instead of repeating a refresh that cannot succeed.
  EXPECT_FALSE(Stored("tokenData.dat"));
  EXPECT_FALSE(Stored("user.dat"));
  const std::string failure = "Request failed. Status code: BadRequest";
  // The same failure is logged twice as it passes up, first by the refresh and then by the token
  // check that called it.
  EXPECT_EQ(logger_->Starting("ERROR"),
            (std::vector<std::string>{"ERROR Failed to refresh tokens: " + failure,
                                      "ERROR Failed to ensure valid token: " + failure}));
  EXPECT_EQ(logger_->Starting("WARNING EnsureAuthenticated"),
            std::vector<std::string>{"WARNING EnsureAuthenticated attempt 1 failed. Retrying in "
                                     "1000ms. Error: " +
                                     failure});
  EXPECT_EQ(callbacks_, 0);

  // One millisecond short of the 1000 ms back-off nothing may happen yet; the next millisecond
  // starts the second attempt.
  clock_.Advance(std::chrono::milliseconds(999));
  EXPECT_EQ(CountOf("UserRestControllerApi.Create"), 0u);
  clock_.Advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(DrainUntilDone(task));
  task.Get();
  EXPECT_EQ(callbacks_, 1);
  EXPECT_TRUE(auth().Authenticated());
  EXPECT_EQ(auth().User().DeviceId, "device-D");
  // The first token request is the refused refresh, the second the password login after the user
  // request.
  EXPECT_EQ(Operations(),
            (std::vector<std::string>{"IdentityServer.Token", "UserRestControllerApi.Create",
                                      "IdentityServer.Token"}));
}

// A refresh that fails on its way (no answer, a server error, a time-out, an answer without
// tokens) says nothing about the account: both files stay, the next attempt refreshes again, and
// no second user is made for the device.
TEST_F(Flow, APassingRefreshFailureKeepsTheAccountForTheNextAttempt) {
  devserver::Fault dropped;
  dropped.drop = true;
  devserver::Fault late = Answer(503, "");
  late.delay = std::chrono::milliseconds(1500);  // past the grant's time-out of one second
  const std::vector<std::pair<std::string, devserver::Fault>> cases{
      {"dropped connection", dropped},
      {"503", Answer(503, "")},
      {"time-out", late},
      {"no tokens", Answer(200, R"({"token_type":"Bearer"})")},
  };
  // The pair is copied, so the loop can set the repeat count although the list is const.
  for (auto [label, fault] : cases) {
    SCOPED_TRACE(label);
    callbacks_ = 0;
    // All rounds share one directory. Without the removal, AuthenticateOnce would find the token
    // of the round before and would not send the three activities it waits for.
    std::filesystem::remove(dir_.File("tokenData.dat"));
    std::filesystem::remove(dir_.File("user.dat"));
    Server().SetTokenLifetimes(std::chrono::seconds(0), std::chrono::seconds(1800));
    AuthenticateOnce("device-K");
    Server().SetTokenLifetimes(std::chrono::seconds(300), std::chrono::seconds(1800));
    const auto user = auth().User().Id;
    // Just the first refresh is hit; the one in the second attempt reaches the server and
    // succeeds.
    fault.times = 1;
    Server().InjectFault("IdentityServer.Token", fault);
    auto task = Authenticate("device-K");
    ASSERT_TRUE(DrainUntilWaiting());
    // This is the difference from a refused refresh: the files survive the failed attempt, so the
    // refresh token is still there for the next one.
    EXPECT_TRUE(Stored("tokenData.dat"));
    EXPECT_TRUE(Stored("user.dat"));
    // The failure is logged as an error even though the account is kept.
    EXPECT_EQ(logger_->Starting("ERROR Failed to refresh tokens: ").size(), 1u);
    clock_.Advance(std::chrono::seconds(1));
    ASSERT_TRUE(DrainUntilDone(task));
    task.Get();
    EXPECT_EQ(callbacks_, 1);
    EXPECT_FALSE(auth().IsTokenExpired());
    EXPECT_EQ(auth().User().Id, user);
    EXPECT_EQ(CountOf("UserRestControllerApi.Create"), 0u);
    // The rounds use the same device, and asking for it again in AuthenticateOnce adds no second
    // user, so the count stays at one through all of them.
    Server().Inspect([](const devserver::Store& s) { EXPECT_EQ(s.users.size(), 1u); });
  }
}

TEST_F(Flow, ARefreshRefusedWith401LogsOutAndLogsInAgain) {
  Server().SetTokenLifetimes(std::chrono::seconds(0), std::chrono::seconds(1800));
  AuthenticateOnce("device-L");
  Server().SetTokenLifetimes(std::chrono::seconds(300), std::chrono::seconds(1800));
  devserver::Fault refused = Answer(401, R"({"error":"invalid_grant"})");
  // The password login uses the same operation as the refresh. With a lasting fault the second
  // attempt would be refused as well.
  refused.times = 1;
  Server().InjectFault("IdentityServer.Token", refused);
  auto task = Authenticate("device-L");
  ASSERT_TRUE(DrainUntilWaiting());
  // A 401 is an answer about the account, unlike the 503 above, so the stored login is dropped.
  EXPECT_FALSE(Stored("tokenData.dat"));
  EXPECT_FALSE(Stored("user.dat"));
  clock_.Advance(std::chrono::seconds(1));
  ASSERT_TRUE(DrainUntilDone(task));
  EXPECT_EQ(callbacks_, 1);
  EXPECT_TRUE(auth().Authenticated());
  EXPECT_EQ(CountOf("UserRestControllerApi.Create"), 1u);
}

TEST_F(Flow, DamagedFilesAreSetAsideAndTheDeviceLogsInAtOnce) {
  // JSON that breaks off in the middle, as an interrupted write would leave it.
  sdktest::WriteText(dir_.File("tokenData.dat"), "{\"access_token\": ");
  sdktest::WriteText(dir_.File("user.dat"), "not json");
  auto task = Authenticate("device-M");
  ASSERT_TRUE(DrainUntilDone(task));
  task.Get();
  EXPECT_EQ(callbacks_, 1);
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(auth().User().DeviceId, "device-M");
  // The content is kept under a new name, so the damaged file neither blocks the login nor gets
  // lost.
  EXPECT_EQ(sdktest::ReadText(dir_.File("tokenData.dat.damaged")), "{\"access_token\": ");
  // No retry warning means that the login took place within the first attempt, without a back-off.
  EXPECT_TRUE(logger_->Starting("WARNING EnsureAuthenticated").empty());
}

TEST_F(Flow, AnExpiredTokenWithoutARefreshTokenCountsAsAFailedRefresh) {
  // The token ran out a second ago and the refresh token is empty, so the flow has to refresh and
  // has nothing to do it with.
  sdktest::WriteText(dir_.File("tokenData.dat"),
                     TokenFile(JwtExpiringIn(std::chrono::seconds(-1)), ""));
  sdktest::WriteText(dir_.File("user.dat"), "{}");
  auto task = Authenticate("device-E");
  ASSERT_TRUE(DrainUntilWaiting());
  EXPECT_FALSE(Stored("tokenData.dat"));
  EXPECT_FALSE(Stored("user.dat"));
  EXPECT_EQ(
      logger_->Starting("ERROR Failed to ensure valid token: No refresh token available").size(),
      1u);
  // The failure is found before anything is sent, yet it deletes the files and waits like a
  // refresh that the server refused.
  EXPECT_TRUE(Operations().empty());
  // With the files gone the second attempt is a normal first login, which ends in the success
  // callback.
  clock_.Advance(std::chrono::seconds(1));
  ASSERT_TRUE(DrainUntilDone(task));
  EXPECT_EQ(callbacks_, 1);
}

TEST_F(Flow, AFailedLoginIsLoggedRecordedAndNotRetried) {
  // The activities are listed alphabetically. Where the identity server fails,
  // SUCCESSFUL_USER_CREATION is among them because the user was made before the token request. A
  // null user adds USER_CREATE_ERROR, which a plain server error does not.
  struct Case {
    std::string label;
    std::string operation;
    devserver::Fault fault;
    std::string message;  // the start of the failure's message
    std::vector<std::string> activities;
  };
  const std::vector<Case> cases{
      {"user service error",
       "UserRestControllerApi.Create",
       Answer(500, "down"),
       "Error calling Create: down",
       {"ANONYMOUS_LOGIN_ERROR"}},
      {"user service answers null",
       "UserRestControllerApi.Create",
       Answer(200, "null"),
       "UserApi.Create() rest call returned HttpStatus.OK, but returned user data is null or it "
       "could not be deserialized.",
       {"ANONYMOUS_LOGIN_ERROR", "USER_CREATE_ERROR"}},
      {"identity server refuses",
       "IdentityServer.Token",
       Answer(401, ""),
       "Request failed. Status code: Unauthorized",
       {"ANONYMOUS_LOGIN_ERROR", "SUCCESSFUL_USER_CREATION"}},
      {"identity server answers without tokens",
       "IdentityServer.Token",
       Answer(200, "null"),
       "Response has no access token",
       {"ANONYMOUS_LOGIN_ERROR", "SUCCESSFUL_USER_CREATION"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // These faults answer every time, so the one from the round before must go first. The lines
    // after it empty the other records that the round compares in full.
    Server().ClearFaults();
    Server().InjectFault(c.operation, c.fault);
    Server().Modify([](devserver::Store& s) { s.activities.clear(); });
    Server().ClearExchanges();
    logger_->Clear();
    errors_.clear();
    callbacks_ = 0;
    auto task = Authenticate("device-F");
    ASSERT_TRUE(DrainUntilDone(task));
    // A failed login ends the task normally and is reported through the error callback; task.Get()
    // has nothing to throw.
    EXPECT_NO_THROW(task.Get());
    EXPECT_EQ(callbacks_, 0);
    ASSERT_EQ(errors_.size(), 1u);
    // Compares the beginning, so a message may carry further details after the expected text.
    EXPECT_EQ(ErrorMessage(errors_[0]).rfind(c.message, 0), 0u) << ErrorMessage(errors_[0]);
    // One user request and no pending timer show that there is no second attempt, although five
    // are allowed.
    EXPECT_EQ(CountOf("UserRestControllerApi.Create"), 1u);
    EXPECT_EQ(clock_.PendingTimers(), 0u);
    EXPECT_EQ(logger_->Starting("ERROR"),
              std::vector<std::string>{"ERROR Anonymous Login Error: " + ErrorMessage(errors_[0])});
    EXPECT_EQ(Activities(c.activities.size()), c.activities);
    Server().Inspect([&](const devserver::Store& s) {
      for (const auto& a : s.activities) {
        if (a.name == "ANONYMOUS_LOGIN_ERROR") {
          EXPECT_EQ(a.data, ErrorMessage(errors_[0]));
        }
        EXPECT_EQ(a.deviceId, "device-F");
      }
    });
    // The user is not stored either, even in the cases where the server created it, so the next
    // start begins with a full login.
    EXPECT_FALSE(Stored("tokenData.dat"));
    EXPECT_FALSE(Stored("user.dat"));
  }
  // Still holds the error of the last round: an answer without tokens is a KeycloakException, not
  // a general error.
  EXPECT_THROW(std::rethrow_exception(errors_[0]), Tarvo::TarvoApiClient::KeycloakException);
}

TEST_F(Flow, RetriesWaitTwiceAsLongEachTimeThenGiveUp) {
  AuthenticateOnce("device-G");
  // Thrown from the success callback. On a stored valid token this makes the attempt fail and be
  // repeated, whereas after a new login it counts as a login error.
  auto failing = [] { throw std::runtime_error("boom"); };
  auto task = Authenticate("device-G", 3, failing);
  ASSERT_EQ(clock_.PendingTimers(), 1u);  // a valid token needs no exchange: at once
  EXPECT_EQ(callbacks_, 1);
  // The attempts run at 0, 1000 and 3000 ms: the first wait is 1000 ms and the second 2000 ms.
  // Both borders are tested one millisecond early and then exactly.
  clock_.Advance(std::chrono::milliseconds(999));
  EXPECT_EQ(callbacks_, 1);
  clock_.Advance(std::chrono::milliseconds(1));
  EXPECT_EQ(callbacks_, 2);
  clock_.Advance(std::chrono::milliseconds(1999));
  EXPECT_EQ(callbacks_, 2);
  clock_.Advance(std::chrono::milliseconds(1));
  EXPECT_EQ(callbacks_, 3);
  ASSERT_TRUE(DrainUntilDone(task));
  // When the attempts are used up, the last exception leaves through the task, in contrast to a
  // failed login.
  EXPECT_THROW(task.Get(), std::runtime_error);
  EXPECT_EQ(logger_->Starting("WARNING EnsureAuthenticated"),
            (std::vector<std::string>{
                "WARNING EnsureAuthenticated attempt 1 failed. Retrying in 1000ms. Error: boom",
                "WARNING EnsureAuthenticated attempt 2 failed. Retrying in 2000ms. Error: boom"}));
  EXPECT_EQ(logger_->Starting("ERROR"),
            std::vector<std::string>{
                "ERROR EnsureAuthenticated failed after 3 attempts. Last error: boom"});
  // No DIRECT_LAUNCH appears beside it, because no attempt got through its callback.
  EXPECT_EQ(Activities(1), std::vector<std::string>{"MAX_RETRIES_ERROR"});
  Server().Inspect([](const devserver::Store& s) {
    EXPECT_EQ(s.activities[0].data, "boom");
    EXPECT_EQ(s.activities[0].deviceId, "device-G");
  });

  // One attempt: no wait at all. None: nothing happens.
  callbacks_ = 0;
  // With a maximum of one, the first failure is also the last, so the task is finished when the
  // call returns.
  auto single = Authenticate("device-G", 1, failing);
  EXPECT_TRUE(single.IsDone());
  EXPECT_THROW(single.Get(), std::runtime_error);
  EXPECT_EQ(callbacks_, 1);
  // With a maximum of zero the callback is not run, so the count stays at the one from the flow
  // before.
  auto none = Authenticate("device-G", 0, failing);
  EXPECT_TRUE(none.IsDone());
  EXPECT_EQ(callbacks_, 1);
  EXPECT_EQ(clock_.PendingTimers(), 0u);
}

TEST_F(Flow, ACallbackThatThrowsAfterANewLoginIsALoginError) {
  auto task = Authenticate("device-H", 5, [] { throw std::runtime_error("callback failed"); });
  ASSERT_TRUE(DrainUntilDone(task));
  EXPECT_NO_THROW(task.Get());
  EXPECT_EQ(callbacks_, 1);
  // The exception arrives at the error callback after the success callback has already run, so one
  // flow can reach both.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(ErrorMessage(errors_[0]), "callback failed");
  EXPECT_EQ(clock_.PendingTimers(), 0u);
  // The login had succeeded and its token was stored before the callback threw, so the player
  // stays authenticated.
  EXPECT_TRUE(auth().Authenticated());
}

}  // namespace

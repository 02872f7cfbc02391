/*
 * Checks how Authentication keeps a token pair and a user in two files of a data directory: what
 * it reads back, how it treats absent or damaged files, and what a failed save leaves behind. The
 * fixture points the process-wide instance at a fresh temporary directory, and tests then write
 * the files by hand or through the Save methods and compare getters, file text and log lines.
 * Because that instance outlives each test, whatever a test changes on it has to be undone. The
 * last test takes no fixture, since it needs a process in which no directory was ever set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "backend/runtime/Errors.h"
#include "backend/runtime/Guid.h"
#include "backend/sdk/ApiUtil.h"
#include "backend/sdk/Authentication.h"
#include "backend/sdk/Errors.h"
#include "engine/FaultInjectingFileSystem.h"
#include "json/Defaults.h"
#include "json/Error.h"
#include "tests/backend/sdk/SdkTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using Tarvo::TarvoApiClient::ApiUtil;
using Tarvo::TarvoApiClient::Authentication;
using Tarvo::TarvoApiClient::DirectoryNotFoundError;
using namespace std::chrono_literals;
using namespace sdktest;

class Storage : public ::testing::Test {
 protected:
  void SetUp() override {
    logger_ = std::make_shared<RecordingLogger>();
    // The instance would otherwise still point at the directory of the previous test, which is
    // gone with its TempDir.
    ApiUtil::Init("6f1c2d3e-0000-4000-8000-00000000abcd", dir_.Path(), logger_);
  }
  void TearDown() override {
    // The fault-injecting file system of one test is a local that has ended by now, so the shared
    // instance must not go on using it.
    auth().SetFileSystem(engine::FileSystem::Real());
    json::Defaults::Clear();
  }

  Authentication& auth() { return Authentication::Instance(); }

  testsupport::TempDir dir_{"sdk-test"};
  std::shared_ptr<RecordingLogger> logger_;
};

TEST_F(Storage, WithoutFilesNothingIsStoredAndEachReadWarns) {
  EXPECT_FALSE(auth().Authenticated());
  EXPECT_TRUE(auth().IsTokenExpired());
  EXPECT_EQ(auth().AccessToken(), "");
  const std::string warning = "WARNING File not found: " + dir_.File("tokenData.dat");
  // Three lines for the three calls above: each one reads the token file anew, and a missing file
  // warns instead of throwing. Another token read added above would change the count.
  EXPECT_EQ(logger_->Lines(), std::vector<std::string>(3, warning));

  // Without a user file, User() returns placeholder texts and an empty Id, so only HasUser tells
  // whether someone is stored.
  const auto user = auth().User();
  EXPECT_TRUE(user.Id.IsEmpty());
  EXPECT_EQ(user.Username, "username");
  EXPECT_EQ(user.DeviceId, "user-device-id");
  EXPECT_EQ(user.VendorAdId, "user-vendor-ad-id");
  EXPECT_FALSE(user.Game.has_value());
  EXPECT_FALSE(auth().HasUser());
}

TEST_F(Storage, ATokenFileWithOnlyARefreshTokenIsNotAuthenticated) {
  WriteText(dir_.File("tokenData.dat"), R"({"refresh_token":"R"})");
  // Authenticated asks for an access token. The refresh token is still readable, and as the file
  // itself parses, nothing is logged.
  EXPECT_FALSE(auth().Authenticated());
  EXPECT_EQ(auth().RefreshToken(), "R");
  EXPECT_TRUE(auth().IsTokenExpired());
  EXPECT_TRUE(logger_->Lines().empty());
}

TEST_F(Storage, AStoredTokenIsReadAtEveryUse) {
  WriteText(dir_.File("tokenData.dat"), TokenFile(JwtExpiringIn(1h), "R1"));
  EXPECT_TRUE(auth().Authenticated());
  EXPECT_FALSE(auth().IsTokenExpired());
  // The argument is the moment to judge by: a token good for one hour is valid now but expired two
  // hours ahead.
  EXPECT_TRUE(auth().IsTokenExpired(std::chrono::system_clock::now() + 2h));
  // Replacing the file without telling the instance shows that it keeps no copy: the next calls
  // see R2 and an expiry one second in the past.
  WriteText(dir_.File("tokenData.dat"), TokenFile(JwtExpiringIn(-1s), "R2"));
  EXPECT_TRUE(auth().IsTokenExpired());
  EXPECT_EQ(auth().RefreshToken(), "R2");
  // Without "exp" the token counts as expired but still as stored.
  WriteText(dir_.File("tokenData.dat"), TokenFile("not-a-jwt", ""));
  EXPECT_TRUE(auth().Authenticated());
  EXPECT_TRUE(auth().IsTokenExpired());
}

// A damaged file would fail every launch before any exchange, for good: it counts as none and is
// kept aside for a look, with one log line each.
TEST_F(Storage, ADamagedFileIsMovedAsideAndCountsAsNone) {
  // Text that ends early, a value of the wrong type, an object lacking most fields, and bytes that
  // are not JSON.
  const std::vector<std::pair<std::string, std::string>> damaged{
      {"tokenData.dat", "{\"access_token\": "},
      {"tokenData.dat", R"({"access_token": 5})"},
      {"user.dat", R"({"id":"6f1c2d3e-0000-4000-8000-000000000001"})"},
      {"user.dat", "\x01\xff"},
  };
  for (const auto& [file, text] : damaged) {
    SCOPED_TRACE(file + " " + text);
    // The rows share one logger, and the last check counts the lines of this row alone.
    logger_->Clear();
    WriteText(dir_.File(file), text);
    // The first read of the damaged file moves it away, so later reads in this row find no file
    // and fall back to the defaults. That is why the error is logged once although HasUser and
    // User both read user.dat.
    EXPECT_FALSE(auth().Authenticated());
    EXPECT_FALSE(auth().HasUser());
    EXPECT_EQ(auth().User().DeviceId, "user-device-id");
    EXPECT_FALSE(std::filesystem::exists(dir_.File(file)));
    // Each file name occurs in two rows, so the second move has to replace the earlier ".damaged"
    // copy.
    EXPECT_EQ(ReadText(dir_.File(file + ".damaged")), text);
    EXPECT_EQ(logger_->Starting("ERROR Unreadable " + file + " moved aside").size(), 1u);
  }
}

TEST_F(Storage, BothFilesAreForTheOwnerAlone) {
  auth().SaveUser(Tarvo::BUserApi::Model::User(
      backend::runtime::Guid::Parse("6f1c2d3e-0000-4000-8000-000000000001"), "p", "d", "a", {},
      std::nullopt, "g", Tarvo::BUserApi::Model::Profile("n", ""), json::Object()));
  auth().SaveSocialLoginResult("game://cb?user_id=u&access_token=A&refresh_token=R");
  for (const char* file : {"tokenData.dat", "user.dat"}) {
    // Compared for equality, so a single group or other bit fails the test.
    const auto perms = std::filesystem::status(dir_.File(file)).permissions();
    EXPECT_EQ(perms, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << file;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.File("tokenData.dat.tmp")));
}

// A save of either file that fails at any step, with or without a crash right after, leaves the
// last complete file or the new one, still for the owner alone, and no temporary file.
TEST_F(Storage, ASaveFailingAtAnyStepLeavesTheLastOrTheNewFileAndNoTemporaryOne) {
  using Step = engine::FaultInjectingFileSystem::Step;
  engine::FaultInjectingFileSystem files;
  files.CreateDirs(dir_.Path());
  auth().SetFileSystem(files);
  // Pairs a file with the call that writes a value into it and the call that reads it back, so
  // that one loop covers both files.
  struct Row {
    const char* file;
    std::function<void(const std::string&)> save;
    std::function<std::string()> read;
  };
  const Row rows[] = {
      {"tokenData.dat",
       [this](const std::string& v) {
         auth().SaveSocialLoginResult("game://cb?user_id=u&access_token=" + v + "&refresh_token=R");
       },
       [this] { return auth().AccessToken(); }},
      {"user.dat",
       [this](const std::string& v) {
         auth().SaveUser(Tarvo::BUserApi::Model::User(
             backend::runtime::Guid::Parse("6f1c2d3e-0000-4000-8000-000000000001"), v, "d", "a", {},
             std::nullopt, "g", Tarvo::BUserApi::Model::Profile("n", ""), json::Object()));
       },
       [this] { return auth().User().Username.value_or(""); }},
  };
  // Counts on across all rounds (v1 and v2, then v3 and v4), so a value left by an earlier round
  // can't pass for one of this round.
  int n = 0;
  for (const Row& row : rows) {
    for (Step step :
         {Step::Create, Step::Append, Step::Sync, Step::Close, Step::Rename, Step::SyncDir}) {
      for (bool crash : {false, true}) {
        SCOPED_TRACE(std::string(row.file) + " step " + std::to_string(static_cast<int>(step)) +
                     (crash ? " and a crash" : ""));
        const std::string last = "v" + std::to_string(++n);
        row.save(last);
        // Makes the good save durable, so that a crash can fall back no further than `last`.
        files.SyncDir(dir_.Path());
        const std::string next = "v" + std::to_string(++n);
        // Armed only after the good save, so the fault hits the save of `next`.
        files.FailNext(step);
        EXPECT_THROW(row.save(next), engine::FileError);
        files.ClearFaults();
        if (crash) files.Crash();
        const std::string now = row.read();
        // A failure at Create comes before the rename and one at SyncDir after it, so either value
        // may be found. An empty result, meaning a lost file, matches neither.
        EXPECT_TRUE(now == last || now == next) << now;
        EXPECT_TRUE(files.IsPrivate(dir_.File(row.file)));
        for (const auto& [path, text] : files.Files()) {
          EXPECT_FALSE(engine::FileSystem::IsTemporaryName(path)) << path;
        }
      }
    }
  }
}

TEST_F(Storage, SavedUserReadsBackWithTheModelsNames) {
  Tarvo::BUserApi::Model::User user(
      backend::runtime::Guid::Parse("6f1c2d3e-0000-4000-8000-000000000001"), "player-1", "device-1",
      "ad-1", {}, std::nullopt, "game-1", Tarvo::BUserApi::Model::Profile("Dana", "http://i/a.png"),
      json::Object{{"level", 3}});
  auth().SaveUser(user);
  const std::string text = ReadText(dir_.File("user.dat"));
  // The user file is a single line, unlike the token file, which is indented.
  EXPECT_EQ(text.find('\n'), std::string::npos) << text;
  // An unset optional is left out of the text, not written as null.
  EXPECT_EQ(text.find("platform"), std::string::npos) << text;
  // Searching backwards from position 0 can match only at the very start, so this means "begins
  // with".
  EXPECT_EQ(text.rfind(R"({"region":)", 0), 0u) << text;
  EXPECT_NE(text.find(R"("deviceId":"device-1","vendorAdId":"ad-1","game":"game-1")"),
            std::string::npos)
      << text;
  const auto back = auth().User();
  EXPECT_EQ(back.Id, user.Id);
  EXPECT_EQ(back.DeviceId, "device-1");
  EXPECT_FALSE(back.Platform.has_value());
  EXPECT_TRUE(auth().HasUser());
}

TEST_F(Storage, LogoutDeletesWhatIsThereAndAlwaysRaisesFalse) {
  std::vector<bool> raised;
  // The handler refers to a local vector while the event belongs to the shared instance, so it
  // must be unsubscribed before the test ends.
  const auto id =
      auth().OnAuthenticationStateChanged.Subscribe([&](bool s) { raised.push_back(s); });
  // An object without any fields is no readable user, yet Logout logs no error for it: the file is
  // deleted without being parsed.
  WriteText(dir_.File("user.dat"), "{}");
  auth().Logout();
  EXPECT_FALSE(std::filesystem::exists(dir_.File("user.dat")));
  // With no file left, this still raises false. The third call comes after Unsubscribe, hence two
  // entries and not three.
  auth().Logout();
  auth().OnAuthenticationStateChanged.Unsubscribe(id);
  auth().Logout();
  EXPECT_EQ(raised, (std::vector<bool>{false, false}));
  EXPECT_TRUE(logger_->Starting("ERROR").empty());
}

TEST_F(Storage, ASocialLoginAddressStoresItsTokens) {
  std::vector<bool> raised;
  const auto id =
      auth().OnAuthenticationStateChanged.Subscribe([&](bool s) { raised.push_back(s); });
  auth().SaveSocialLoginResult(
      "vantora://login/done?user_id=u%201&access_token=a%2Bb%2F%3D+c&refresh_token=r.1#frag");
  // Form decoding applies: %2B gives "+", %2F "/", %3D "=", and a bare "+" a space. The fragment
  // is cut off and doesn't end up in the refresh token.
  EXPECT_EQ(auth().AccessToken(), "a+b/= c");
  EXPECT_EQ(auth().RefreshToken(), "r.1");
  EXPECT_EQ(raised, std::vector<bool>{true});
  // Token text must not reach the log.
  for (const auto& line : logger_->Lines()) EXPECT_EQ(line.find("a+b"), std::string::npos) << line;
  EXPECT_EQ(logger_->Starting("INFO").size(), 1u);

  auth().SaveSocialLoginResult("https://h/cb?access_token=only");
  // The new result replaces the whole file: the earlier "r.1" is gone, and the missing refresh
  // token leaves no key behind.
  EXPECT_EQ(ReadText(dir_.File("tokenData.dat")), "{\n  \"access_token\": \"only\"\n}");

  // The address is rejected before anything is written, so the stored token stays.
  EXPECT_THROW(auth().SaveSocialLoginResult("no scheme?access_token=x"),
               backend::runtime::FormatError);
  EXPECT_EQ(auth().AccessToken(), "only");
  auth().OnAuthenticationStateChanged.Unsubscribe(id);
}

TEST_F(Storage, TheDataDirectoryIsTestedAtEveryUse) {
  EXPECT_THROW(auth().SetDataDirectory("   "), backend::runtime::ArgumentError);
  EXPECT_THROW(auth().SetDataDirectory(std::nullopt), backend::runtime::ArgumentError);
  try {
    auth().SetDataDirectory(dir_.File("missing"));
    FAIL();
  } catch (const DirectoryNotFoundError& e) {
    EXPECT_EQ(std::string(e.what()),
              "The specified data directory does not exist: " + dir_.File("missing"));
  }
  // A refused directory leaves the previous one in force.
  EXPECT_EQ(auth().DataDirectory(), dir_.Path());
  {
    // The directory exists when it is set and is removed at the end of this scope, so the error
    // has to come from the later use.
    testsupport::TempDir gone{"sdk-test"};
    auth().SetDataDirectory(gone.Path());
  }
  EXPECT_THROW(auth().Authenticated(), DirectoryNotFoundError);
}

TEST(StorageBeforeInit, EveryFileOperationFailsUntilADirectoryIsSet) {
  // This style runs the program afresh for the child, where no earlier test has called Init. A
  // plain fork would inherit their directory.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        try {
          Authentication::Instance().Authenticated();
        } catch (const backend::runtime::InvalidOperationError& e) {
          // The exit code carries the result out of the child: 3 for the expected message, 4 for
          // another text, 5 if nothing was thrown.
          std::exit(std::string(e.what()) == "Data directory has not been set." ? 3 : 4);
        }
        std::exit(5);
      },
      ::testing::ExitedWithCode(3), "");
}

}  // namespace

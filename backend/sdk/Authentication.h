// The SDK's one authentication object: the token pair ("tokenData.dat") and the user record
// ("user.dat") kept as files in the data directory, read again at every use (nothing is cached),
// and the flows that make sure the device holds a usable token pair: refresh an expired token at
// the identity server, or create an anonymous user through the user service and get a token pair
// for it by the password grant, with retries and activity records. Both files are written for
// the owner alone, each replaced whole through the engine's file system; one that does not read
// is moved aside ("<name>.damaged") and counts as none.
//
// Threads: the storage members may be called from any thread, but nothing locks the files
// against each other (each write replaces its file whole, so a reader sees the old or the new
// text). The flows' awaits resume on the caller's context: the main thread when started there,
// where their callbacks then run too. Their HTTP exchanges run on workers. The instance lives for
// the whole process; it owns nothing but its settings.
#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "async/Clock.h"
#include "async/Task.h"
#include "backend/sdk/EventHandlers.h"
#include "backend/sdk/ILogger.h"
#include "backend/sdk/TokenData.h"
#include "backend/services/user/User.h"

namespace engine {
class FileSystem;
}

namespace Tarvo::TarvoApiClient {

class Authentication {
 public:
  using Callback = std::function<void()>;
  using ErrorCallback = std::function<void(std::exception_ptr)>;
  using UserRecord = BUserApi::Model::User;

  static constexpr const char* TokenDataFileName = "tokenData.dat";
  static constexpr const char* UserDataFileName = "user.dat";
  // Declared for an early expiry; the expiry test compares with "exp" exactly.
  static constexpr int TokenExpirationBufferSeconds = 30;

  static Authentication& Instance();

  Authentication(const Authentication&) = delete;
  Authentication& operator=(const Authentication&) = delete;

  // Both test the directory: "Data directory has not been set." (invalid operation) before one is
  // set, DirectoryNotFoundError when it does not exist; setting a blank value is an argument error.
  std::string DataDirectory() const;
  void SetDataDirectory(const std::optional<std::string>& value);

  std::shared_ptr<ILogger> Logger() const;
  void SetLogger(std::shared_ptr<ILogger> logger);

  // The stored tokens; the empty text without a token file (after a "File not found: " warning).
  std::string AccessToken() const;
  std::string RefreshToken() const;
  // A non-empty access token is stored; its expiry is not looked at.
  bool Authenticated() const;
  // The stored user record, or the placeholder (empty id, "username", "user-device-id",
  // "user-vendor-ad-id") without one.
  UserRecord User() const;
  bool HasUser() const;
  // True without an access token; otherwise the stored pair's expiry test.
  bool IsTokenExpired(std::chrono::system_clock::time_point dateTime) const;
  bool IsTokenExpired() const;

  void SaveUser(const UserRecord& user);
  // Stores the token pair of a social-login callback address ("user_id", "access_token" and
  // "refresh_token" in its query); FormatError for an address that does not parse.
  void SaveSocialLoginResult(const std::string& url);
  // Deletes both files and raises the state change with false.
  void Logout();

  // Raised with true after a token pair is saved and with false after a logout.
  EventHandlers<bool> OnAuthenticationStateChanged;

  // Up to `maxRetries` attempts, waiting `initialDelayMs` after the first failure and twice as
  // long after each next one; the last failure is logged, recorded and rethrown.
  async::Task<void> EnsureAuthenticatedWithRetry(std::string deviceId, std::string vendorAdId,
                                                 int maxRetries, int initialDelayMs,
                                                 Callback callback, ErrorCallback onError);
  // One attempt: refresh an expired token, then use the stored token or log in anonymously. A
  // login failure is logged, recorded and handed to `onError`; the attempt still completes.
  async::Task<void> EnsureAuthenticated(std::string deviceId, std::string vendorAdId,
                                        Callback callback, ErrorCallback onError);
  // Refreshes a stored access token that has expired. A refusal of the identity server (400,
  // 401) or a missing refresh token logs out; every failure fails the attempt, so a passing one
  // (no network, a time-out, another status) keeps both files for the next attempt.
  async::Task<void> EnsureValidToken();
  async::Task<TokenData> RefreshTokens();
  // Creates the device's user, gets its token pair by the password grant and stores both.
  async::Task<UserRecord> LoginAnonymously(std::string deviceId, std::string vendorAdId);

  // The clock of the waits between attempts (the real clock unless set; the game passes the
  // engine's task clock). Set before a flow starts.
  void SetClock(async::Clock& clock);
  // The files' file system (the real one unless set; tests make its steps fail). It must outlive
  // every use of the storage members.
  void SetFileSystem(engine::FileSystem& files);

 private:
  Authentication();

  TokenData StoredTokenData() const;
  void SaveTokenResponse(const TokenData& tokens);
  std::string ReadDataFromFile(const std::string& fileName) const;
  void WriteDataToFile(const std::string& fileName, const std::string& text);
  void DeleteFile(const std::string& fileName);
  // Moves an unreadable file out of the way ("<name>.damaged") with one log line.
  void SetAside(const std::string& fileName, const std::string& why) const;
  std::string PathOf(const std::string& fileName) const;
  engine::FileSystem& Files() const;

  mutable std::mutex mutex_;
  std::optional<std::string> dataDirectory_;
  std::shared_ptr<ILogger> logger_;
  async::Clock* clock_;
  engine::FileSystem* files_;
};

}  // namespace Tarvo::TarvoApiClient

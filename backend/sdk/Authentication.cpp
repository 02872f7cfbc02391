/*
 * Keeps the player's session in a token file and a user file under the data directory, and brings
 * it up at launch. Questions about the session read the files again, so they are the shared state;
 * mutex_ guards only the directory, logger, clock and file system. A launch goes from
 * EnsureAuthenticatedWithRetry through EnsureAuthenticated to EnsureValidToken, which refreshes an
 * expired token. If no token is stored after that, LoginAnonymously creates the user, gets tokens
 * from Keycloak and saves both. SetDataDirectory must succeed before any of this.
 */
#include "backend/sdk/Authentication.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <utility>

#include "backend/runtime/Errors.h"
#include "backend/sdk/Activities.h"
#include "backend/sdk/ApiUtil.h"
#include "backend/sdk/CallerContext.h"
#include "backend/sdk/ConsoleLogger.h"
#include "backend/sdk/Errors.h"
#include "backend/sdk/Keycloak.h"
#include "backend/services/user/UserRestControllerApi.h"
#include "engine/FileSystem.h"
#include "json/Serializer.h"

namespace Tarvo::TarvoApiClient {
namespace {

using backend::runtime::FormatError;

// Returns -1 for a character that is no hex digit; callers must test for it before combining
// digits.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A query component with "+" as a blank and percent-escapes decoded; a stray "%" stays.
std::string DecodeQueryComponent(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      // For "%2F" this is 2 * 16 + 15 = 47, the "/". Both digits must lie inside the text, so a
      // final "%4" is copied as it stands. The index skips the two digits here and the "%" in the
      // loop's own step.
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The query of an absolute address (a scheme, ":" and more) as its first value per name.
std::map<std::string, std::string> QueryOf(const std::string& url) {
  const size_t colon = url.find(':');
  bool absolute = colon != std::string::npos && colon > 0 && colon + 1 < url.size() &&
                  std::isalpha(static_cast<unsigned char>(url[0]));
  for (size_t i = 1; absolute && i < colon; ++i) {
    const char c = url[i];
    absolute = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  }
  if (!absolute) throw FormatError("Invalid URI: The format of the URI could not be determined.");
  std::map<std::string, std::string> query;
  const size_t mark = url.find('?');
  if (mark == std::string::npos) return query;
  std::string_view rest = std::string_view(url).substr(mark + 1);
  rest = rest.substr(0, rest.find('#'));
  while (!rest.empty()) {
    const size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    const size_t eq = pair.find('=');
    // The text is split at "&" and "=" before decoding, so escaped separators stay inside a value:
    // "a=1%262" gives "1&2" for "a". A name without "=" gets an empty value.
    std::string name = DecodeQueryComponent(pair.substr(0, eq));
    std::string value =
        eq == std::string_view::npos ? "" : DecodeQueryComponent(pair.substr(eq + 1));
    query.emplace(std::move(name), std::move(value));
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
  }
  return query;
}

// An absent key gives nullopt, distinct from a key with an empty value, so a token missing from a
// login address stays unset in TokenData.
std::optional<std::string> Find(const std::map<std::string, std::string>& map,
                                const std::string& key) {
  auto it = map.find(key);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

// A stored access token that expired without a refresh token: the session cannot go on.
class NoRefreshTokenError : public backend::runtime::InvalidOperationError {
 public:
  NoRefreshTokenError() : InvalidOperationError("No refresh token available") {}
};

// Whether a failed refresh means the stored session is over: the identity server refused the
// grant, or there is nothing to refresh with. Anything else (no network, a time-out, a server
// error) may pass, and logging out then would cost the player the account.
bool EndsTheSession(const std::exception_ptr& failure) {
  // The pointer must not be null, as rethrowing a null exception pointer is undefined. Rethrowing
  // is how the stored exception's type is found again.
  try {
    std::rethrow_exception(failure);
  } catch (const KeycloakException& e) {
    // A 503 from the identity server gives false, so the stored tokens survive for a later
    // attempt.
    return e.StatusCode() == 400 || e.StatusCode() == 401;
  } catch (const NoRefreshTokenError&) {
    // The separate type matters: an unset data directory throws the base InvalidOperationError,
    // which falls through to the last handler and does not end the session.
    return true;
  } catch (...) {
    return false;
  }
}

constexpr const char* kUserCreationFailure =
    "UserApi.Create() rest call returned HttpStatus.OK, but returned user data is null or it "
    "could not be deserialized.";

}  // namespace

Authentication& Authentication::Instance() {
  static Authentication instance;
  return instance;
}

Authentication::Authentication()
    : logger_(std::make_shared<ConsoleLogger>()),
      clock_(&async::Clock::Real()),
      files_(&engine::FileSystem::Real()) {}

// The path is copied under the lock and checked on disk after it is released. The check is
// repeated on each call because the directory can vanish after SetDataDirectory accepted it.
std::string Authentication::DataDirectory() const {
  std::optional<std::string> directory;
  {
    std::lock_guard lock(mutex_);
    directory = dataDirectory_;
  }
  if (!directory) throw backend::runtime::InvalidOperationError("Data directory has not been set.");
  if (!std::filesystem::is_directory(*directory))
    throw DirectoryNotFoundError("The specified data directory does not exist: " + *directory);
  return *directory;
}

// Null, empty and whitespace-only values are refused alike. The value is stored only after both
// checks, so a failed call keeps the previous directory.
void Authentication::SetDataDirectory(const std::optional<std::string>& value) {
  const bool blank = !value || value->find_first_not_of(" \t\n\v\f\r") == std::string::npos;
  if (blank)
    throw backend::runtime::ArgumentError("Data directory cannot be null or empty.", "value");
  if (!std::filesystem::is_directory(*value))
    throw DirectoryNotFoundError("The specified data directory does not exist: " + *value);
  std::lock_guard lock(mutex_);
  dataDirectory_ = value;
}

std::shared_ptr<ILogger> Authentication::Logger() const {
  std::lock_guard lock(mutex_);
  return logger_;
}

void Authentication::SetLogger(std::shared_ptr<ILogger> logger) {
  std::lock_guard lock(mutex_);
  logger_ = std::move(logger);
}

// Only the address is kept, so the clock must outlive its use by this process-wide object. The
// same holds for the file system below.
void Authentication::SetClock(async::Clock& clock) {
  std::lock_guard lock(mutex_);
  clock_ = &clock;
}

void Authentication::SetFileSystem(engine::FileSystem& files) {
  std::lock_guard lock(mutex_);
  files_ = &files;
}

engine::FileSystem& Authentication::Files() const {
  std::lock_guard lock(mutex_);
  return *files_;
}

// Throws whenever DataDirectory does, so reading, writing and deleting either file all need a
// directory that is set and exists.
std::string Authentication::PathOf(const std::string& fileName) const {
  return (std::filesystem::path(DataDirectory()) / fileName).string();
}

// A missing file and an empty one both come back as "", which the readers below take as nothing
// stored.
std::string Authentication::ReadDataFromFile(const std::string& fileName) const {
  const std::string path = PathOf(fileName);
  std::optional<std::string> text = Files().ReadFileIfExists(path);
  if (!text) {
    Logger()->LogWarning("File not found: " + path);
    return "";
  }
  return *text;
}

void Authentication::WriteDataToFile(const std::string& fileName, const std::string& text) {
  // Replaced whole, so an interrupted save or a concurrent reader never sees half a file; and
  // readable by the owner alone before the first byte, as both files give the account away.
  Files().WritePrivateFileAtomically(PathOf(fileName), text);
}

// Moving the file away lets the next read find none instead of failing on the same content again,
// and keeps that content on disk. A failed move is only logged, so the reader can still go on with
// its default.
void Authentication::SetAside(const std::string& fileName, const std::string& why) const {
  const std::string path = PathOf(fileName);
  const std::string aside = path + ".damaged";
  try {
    Files().Rename(path, aside);
    Logger()->LogError("Unreadable " + fileName + " moved aside to " + aside + ": " + why);
  } catch (const std::exception& e) {
    Logger()->LogError("Unreadable " + fileName + " could not be moved aside: " + e.what());
  }
}

// A failed removal is logged and not thrown, so Logout still reaches the second file and its
// event. An unset data directory does throw, since the path is built outside the try block.
void Authentication::DeleteFile(const std::string& fileName) {
  const std::string path = PathOf(fileName);
  try {
    Files().Remove(path);
  } catch (const std::exception& e) {
    Logger()->LogError("Error deleting file " + fileName + ": " + e.what());
  }
}

TokenData Authentication::StoredTokenData() const {
  const std::string text = ReadDataFromFile(TokenDataFileName);
  if (text.empty()) return TokenData();
  // A damaged file counts as none, or every launch would fail before any exchange, for good.
  try {
    return TokenData::FromJson(text);
  } catch (const std::exception& e) {
    SetAside(TokenDataFileName, e.what());
    return TokenData();
  }
}

// Reads and parses the token file on each call; an absent token and an empty one both give "".
std::string Authentication::AccessToken() const {
  return StoredTokenData().AccessToken.value_or("");
}

std::string Authentication::RefreshToken() const {
  return StoredTokenData().RefreshToken.value_or("");
}

bool Authentication::Authenticated() const { return !AccessToken().empty(); }

// One read serves both tests, so the token and its expiry come from the same file contents. No
// stored token counts as expired.
bool Authentication::IsTokenExpired(std::chrono::system_clock::time_point dateTime) const {
  const TokenData tokens = StoredTokenData();
  return tokens.AccessToken.value_or("").empty() || tokens.IsExpired(dateTime);
}

bool Authentication::IsTokenExpired() const {
  return IsTokenExpired(std::chrono::system_clock::now());
}

Authentication::UserRecord Authentication::User() const {
  const std::string text = ReadDataFromFile(UserDataFileName);
  if (!text.empty()) {
    try {
      // Read as an optional, so that a file holding JSON null leads to the placeholder without
      // being set aside as damaged.
      std::optional<UserRecord> user = json::Serializer::Read<std::optional<UserRecord>>(text);
      if (user) return *user;
    } catch (const std::exception& e) {
      SetAside(UserDataFileName, e.what());
    }
  }
  UserRecord placeholder{UserRecord::Unchecked()};
  placeholder.Username = "username";
  placeholder.DeviceId = "user-device-id";
  placeholder.VendorAdId = "user-vendor-ad-id";
  return placeholder;
}

// Relies on the placeholder of User() having an empty Id, so that method must not give it one.
bool Authentication::HasUser() const { return !User().Id.IsEmpty(); }

// The file is written before the event is raised, so a handler that asks for the access token
// finds the new one. If writing throws, no event is raised.
void Authentication::SaveTokenResponse(const TokenData& tokens) {
  WriteDataToFile(TokenDataFileName, tokens.ToJson());
  OnAuthenticationStateChanged.Raise(true);
}

void Authentication::SaveUser(const UserRecord& user) {
  WriteDataToFile(UserDataFileName, json::Serializer::Write(user));
}

void Authentication::SaveSocialLoginResult(const std::string& url) {
  // Throws for an address that is not absolute, before anything is stored.
  const std::map<std::string, std::string> query = QueryOf(url);
  Logger()->Log("Social login result received for user " + Find(query, "user_id").value_or(""));
  TokenData tokens;
  tokens.AccessToken = Find(query, "access_token");
  tokens.RefreshToken = Find(query, "refresh_token");
  SaveTokenResponse(tokens);
  // Must follow the save: LogActivity reads the stored token to identify the user.
  ApiUtil::LogActivity("SOCIAL_LOGIN", "");
}

// The event comes last, so that its handlers run after both removals have been tried.
void Authentication::Logout() {
  DeleteFile(TokenDataFileName);
  DeleteFile(UserDataFileName);
  OnAuthenticationStateChanged.Raise(false);
}

// With maxRetries 3 and a delay of 500, failures are followed by waits of 500 ms and 1000 ms, and
// the third failure is recorded and rethrown without a wait. With maxRetries 0 or less the task
// ends without an attempt. The strings are taken by value because a coroutine outlives the
// caller's temporaries.
async::Task<void> Authentication::EnsureAuthenticatedWithRetry(std::string deviceId,
                                                               std::string vendorAdId,
                                                               int maxRetries, int initialDelayMs,
                                                               Callback callback,
                                                               ErrorCallback onError) {
  const CallerContext context = CallerContext::Current();
  int failures = 0;
  // Doubling stops where a wait would no longer fit the clock's nanoseconds (35 years).
  long long delayMs = initialDelayMs;
  while (failures < maxRetries) {
    std::exception_ptr failure;
    try {
      // A failed anonymous login is reported through onError and does not throw, so it ends the
      // loop as well. Refresh failures do throw: after a refused grant Logout has removed the
      // token file, and the next attempt goes on to an anonymous login.
      auto attempt = EnsureAuthenticated(deviceId, vendorAdId, callback, onError);
      co_await context.Await(attempt);
      co_return;
    } catch (...) {
      // A coroutine may not co_await inside a handler, so the exception is kept and the waiting
      // happens after the catch block.
      failure = std::current_exception();
    }
    ++failures;
    const std::string message = ErrorMessage(failure);
    if (failures >= maxRetries) {
      Logger()->LogError("EnsureAuthenticated failed after " + std::to_string(maxRetries) +
                         " attempts. Last error: " + message);
      ApiUtil::SaveActivity(deviceId, Activities::MaxRetriesError, message);
      std::rethrow_exception(failure);
    }
    Logger()->LogWarning("EnsureAuthenticated attempt " + std::to_string(failures) +
                         " failed. Retrying in " + std::to_string(delayMs) +
                         "ms. Error: " + message);
    // Only the pointer is read under the lock. The lock must be released before the co_await, or
    // it would be held through the whole wait and might be unlocked on another thread.
    async::Clock* clock;
    {
      std::lock_guard lock(mutex_);
      clock = clock_;
    }
    auto wait = clock->Delay(std::chrono::milliseconds(delayMs));
    co_await context.Await(wait);
    // Both signs are bounded because initialDelayMs is not checked and a negative value doubles
    // downwards. The delay's size stays below 2^41, so the multiplication cannot overflow.
    if (delayMs < (1LL << 40) && delayMs > -(1LL << 40)) delayMs *= 2;
  }
}

async::Task<void> Authentication::EnsureAuthenticated(std::string deviceId, std::string vendorAdId,
                                                      Callback callback, ErrorCallback onError) {
  const CallerContext context = CallerContext::Current();
  auto valid = EnsureValidToken();
  co_await context.Await(valid);
  // EnsureValidToken also returns normally when there is no token at all, so this test decides
  // between a direct launch and an anonymous login.
  if (Authenticated()) {
    if (callback) callback();
    ApiUtil::LogActivity(Activities::Launch, "");
    co_return;
  }
  std::exception_ptr failure;
  try {
    auto login = LoginAnonymously(deviceId, vendorAdId);
    UserRecord user = co_await context.Await(login);
    // Comes after LoginAnonymously has saved the tokens, so the record is sent with the new access
    // token.
    ApiUtil::LogActivity(Activities::LoginAndLaunch, "");
    if (callback) callback();
  } catch (...) {
    failure = std::current_exception();
  }
  // The failure stops here: it is logged, recorded and given to onError, and the task completes
  // normally. The record goes by device, since a failed login may leave no token to name a user.
  if (failure) {
    const std::string message = ErrorMessage(failure);
    Logger()->LogError("Anonymous Login Error: " + message);
    ApiUtil::SaveActivity(deviceId, Activities::AnonymousLoginError, message);
    if (onError) onError(failure);
  }
}

// Returns quietly when no token is stored or the token is still valid. Otherwise it refreshes, and
// a failure is rethrown even if the session is kept, so that the caller can try again.
async::Task<void> Authentication::EnsureValidToken() {
  const CallerContext context = CallerContext::Current();
  if (!Authenticated()) co_return;
  if (!IsTokenExpired()) co_return;
  Logger()->LogWarning("Access Token expired, refreshing...");
  std::exception_ptr failure;
  try {
    auto refresh = RefreshTokens();
    TokenData tokens = co_await context.Await(refresh);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    Logger()->LogError("Failed to ensure valid token: " + ErrorMessage(failure));
    // Needed for NoRefreshTokenError, which RefreshTokens throws before its own try block and so
    // without logging out.
    if (EndsTheSession(failure)) Logout();
    std::rethrow_exception(failure);
  }
}

async::Task<TokenData> Authentication::RefreshTokens() {
  const CallerContext context = CallerContext::Current();
  const std::string refreshToken = RefreshToken();
  if (refreshToken.empty()) throw NoRefreshTokenError();
  std::exception_ptr failure;
  try {
    auto grant = Keycloak::Instance().RefreshAccessTokenAsync(refreshToken);
    TokenData tokens = co_await context.Await(grant);
    // Saving lies inside the try block: a failed write is logged and rethrown, but it does not
    // count as the end of the session, so the old files stay.
    SaveTokenResponse(tokens);
    co_return tokens;
  } catch (...) {
    failure = std::current_exception();
  }
  Logger()->LogError("Failed to refresh tokens: " + ErrorMessage(failure));
  if (EndsTheSession(failure)) Logout();
  std::rethrow_exception(failure);
}

// Nothing is written until the user has been created and the tokens have arrived, so a failure in
// either call leaves the stored files as they were. Activities here are recorded by device,
// because the new user has no stored token yet.
async::Task<Authentication::UserRecord> Authentication::LoginAnonymously(std::string deviceId,
                                                                         std::string vendorAdId) {
  const CallerContext context = CallerContext::Current();
  auto api = ApiUtil::UserApi();
  auto create = api->CreateAsync(deviceId, vendorAdId);
  std::optional<UserRecord> user = co_await context.Await(create);
  // The call can succeed without yielding a user; that is turned into an exception, as the token
  // request below needs the user's data.
  if (!user) {
    ApiUtil::SaveActivity(deviceId, Activities::UserCreateError,
                          "vendorId: " + vendorAdId + ", message: " + kUserCreationFailure);
    throw UserCreationException(kUserCreationFailure);
  }
  const std::string created =
      "User creation is successful, now acquiring tokens for user (deviceId: " +
      user->DeviceId.value_or("") + ", name: " + user->Username.value_or("") + ")";
  Logger()->Log(created);
  ApiUtil::SaveActivity(deviceId, Activities::SuccessfulUserCreation, created);
  const std::string credential = user->DeviceId.value_or("");
  auto grant = Keycloak::Instance().AuthenticateAsync(credential, credential);
  TokenData tokens = co_await context.Await(grant);
  SaveTokenResponse(tokens);
  SaveUser(*user);
  ApiUtil::SaveActivity(deviceId, Activities::SuccessfulKeycloakAuthentication,
                        "Keycloak authentication is successful");
  co_return *user;
}

}  // namespace Tarvo::TarvoApiClient

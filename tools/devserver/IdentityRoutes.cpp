/*
 * Answers token requests and judges the tokens that come back. The route checks realm, client and
 * grant type in that order, then hands the form to one of two grant functions; both end in
 * IssuePair, which signs an access and a refresh token and files the refresh token's id in the
 * store's refreshGrants. A refresh therefore needs a good signature and a filed grant, while
 * AuthenticateBearer judges an access token by its signature and claims and by whether its user
 * still exists. Accounts, users and grants are read and changed under the backend's mutex, which
 * the two grant functions hold while they call IssuePair.
 */
#include "tools/devserver/IdentityRoutes.h"

#include <boost/json/serialize.hpp>

#include "backend/runtime/Guid.h"

namespace devserver {
namespace {

using backend::runtime::Guid;

constexpr const char* kScope = "profile email";

// An OAuth 2.0 error answer.
Reply OAuthError(int status, const std::string& error, const std::string& description) {
  json::Object body;
  body["error"] = error;
  body["error_description"] = description;
  return {status, boost::json::serialize(body)};
}

// Whole seconds since 1970, with the fraction cut off. Claims and expiry tests both go through
// here, so they round alike: 1000.9 s counts as 1000 on either side.
std::int64_t Seconds(TimePoint time) {
  return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

// A new access and refresh token for `userId`, the refresh token recorded as a grant. Under the
// backend's lock.
Reply IssuePair(Backend& backend, const std::string& userId, const std::string& login,
                const std::string& sessionId) {
  // Read once, so both tokens carry the same "iat" and their lifetimes run from the same instant.
  const TimePoint now = backend.Now();
  const std::string issuer = backend.origin + "/realms/" + backend.options.realm;
  json::Object claims;
  claims["iat"] = Seconds(now);
  claims["iss"] = issuer;
  claims["sub"] = userId;
  claims["azp"] = backend.options.clientId;
  claims["sid"] = sessionId;
  claims["scope"] = kScope;

  json::Object access = claims;
  access["exp"] = Seconds(now + backend.options.accessTokenLifetime);
  access["jti"] = Guid::NewGuid().ToString();
  access["aud"] = "account";
  // One signer signs both tokens, so "typ" is what keeps a refresh token from passing as an access
  // token and the reverse.
  access["typ"] = "Bearer";
  access["preferred_username"] = login;

  const std::string refreshId = Guid::NewGuid().ToString();
  json::Object refresh = claims;
  refresh["exp"] = Seconds(now + backend.options.refreshTokenLifetime);
  refresh["jti"] = refreshId;
  refresh["aud"] = issuer;
  refresh["typ"] = "Refresh";
  // Keyed by the token's "jti", which RefreshTokenGrant looks up. The login and session id are
  // kept so that a refresh can carry them on. Earlier grants stay, so one user may hold several
  // live refresh tokens.
  backend.store.refreshGrants[refreshId] = {userId, login, sessionId, false};

  json::Object body;
  body["access_token"] = backend.signer.Sign(access);
  // These two fields are durations, while "exp" is a point in time: a lifetime of 300 s gives 300
  // here and "iat" + 300 in the token.
  body["expires_in"] = backend.options.accessTokenLifetime.count();
  body["refresh_expires_in"] = backend.options.refreshTokenLifetime.count();
  body["refresh_token"] = backend.signer.Sign(refresh);
  body["token_type"] = "Bearer";
  body["not-before-policy"] = 0;
  body["session_state"] = sessionId;
  body["scope"] = kScope;
  return {200, boost::json::serialize(body)};
}

// The text claim `name`, empty when it is absent or not a text.
std::string TextClaim(const json::Object& claims, std::string_view name) {
  const json::Value* value = claims.if_contains(name);
  return value && value->is_string() ? std::string(value->get_string()) : std::string();
}

// Whether the token's "exp" lies after `now`.
bool Live(const json::Object& claims, TimePoint now) {
  const json::Value* exp = claims.if_contains("exp");
  // The comparison is strict, so a token issued with lifetime zero, whose "exp" equals its "iat",
  // is expired from the start. An "exp" that is absent or not an integer counts as expired too.
  return exp && exp->is_int64() && exp->get_int64() > Seconds(now);
}

// The form field `name`; empty when absent.
std::string Field(const httplib::Params& form, const char* name) {
  auto it = form.find(name);
  return it == form.end() ? std::string() : it->second;
}

Reply PasswordGrant(Backend& backend, const httplib::Params& form) {
  const std::string login = Field(form, "username");
  std::lock_guard lock(backend.mutex);
  auto account = backend.store.accounts.find(login);
  // An unknown login, a wrong password and an account whose user is gone all get the same answer.
  // The test against end() must come before the account is read.
  if (login.empty() || account == backend.store.accounts.end() ||
      account->second.password != Field(form, "password") ||
      backend.store.FindUser(account->second.userId) == nullptr) {
    return OAuthError(401, "invalid_grant", "Invalid user credentials");
  }
  // Each login starts a new session; a refresh keeps the session id it was granted under.
  return IssuePair(backend, account->second.userId, login, Guid::NewGuid().ToString());
}

Reply RefreshTokenGrant(Backend& backend, const httplib::Params& form) {
  const std::string token = Field(form, "refresh_token");
  if (token.empty()) return OAuthError(400, "invalid_request", "Missing parameter: refresh_token");
  // Signature and type need nothing from the store, so they are tested before the lock is taken.
  const std::optional<json::Object> claims = backend.signer.Verify(token);
  if (!claims || TextClaim(*claims, "typ") != "Refresh") {
    return OAuthError(400, "invalid_grant", "Invalid refresh token");
  }
  std::lock_guard lock(backend.mutex);
  auto grant = backend.store.refreshGrants.find(TextClaim(*claims, "jti"));
  if (grant == backend.store.refreshGrants.end() || grant->second.spent ||
      !Live(*claims, backend.Now()) || TextClaim(*claims, "azp") != backend.options.clientId ||
      backend.store.FindUser(grant->second.userId) == nullptr) {
    return OAuthError(400, "invalid_grant", "Token is not active");
  }
  // Marked under the same lock as the test above, so of two requests racing with one single-use
  // token only the first gets a new pair. Without the option the token can be used again until it
  // expires.
  if (backend.options.singleUseRefreshTokens) grant->second.spent = true;
  // A copy, because IssuePair takes its arguments by reference and adds an entry to refreshGrants
  // while using them.
  const RefreshGrant spent = grant->second;
  return IssuePair(backend, spent.userId, spent.login, spent.sessionId);
}

}  // namespace

// The handler keeps a reference to the backend, which must outlive the router's use of it.
void AddIdentityRoutes(Router& router, Backend& backend) {
  router.Add("IdentityServer.Token", "POST", "/realms/([^/]+)/protocol/openid-connect/token",
             Access::kOpen, [&backend](const Call& call) {
               if (call.Segment(1) != backend.options.realm) {
                 return OAuthError(404, "invalid_request", "Realm does not exist");
               }
               httplib::Params form;
               // Reads the body as a URL-encoded form without looking at the Content-Type. The
               // helper belongs to httplib's internal namespace, so check it when the library is
               // upgraded.
               httplib::detail::parse_query_text(call.request.body, form);
               if (Field(form, "client_id") != backend.options.clientId) {
                 return OAuthError(401, "invalid_client",
                                   "Invalid client or Invalid client credentials");
               }
               const std::string grantType = Field(form, "grant_type");
               if (grantType == "password") return PasswordGrant(backend, form);
               if (grantType == "refresh_token") return RefreshTokenGrant(backend, form);
               if (grantType.empty()) {
                 return OAuthError(400, "invalid_request", "Missing form parameter: grant_type");
               }
               return OAuthError(400, "unsupported_grant_type", "Unsupported grant_type");
             });
}

std::string AuthenticateBearer(Backend& backend, std::string_view token) {
  const std::optional<json::Object> claims = backend.signer.Verify(token);
  if (!claims || TextClaim(*claims, "typ") != "Bearer" || !Live(*claims, backend.Now())) return {};
  const std::string userId = TextClaim(*claims, "sub");
  std::lock_guard lock(backend.mutex);
  // Looked up on each call, so a token stops working once its user is removed, even before it
  // expires.
  return backend.store.FindUser(userId) ? userId : std::string();
}

}  // namespace devserver

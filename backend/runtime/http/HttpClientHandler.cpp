/*
 * Methods lock the one mutex and hand results out by value, so no caller keeps a reference into
 * guarded state. Cookies stored by AddCookie or ReceiveCookies reach requests through later
 * Snapshot calls.
 */
#include "backend/runtime/http/HttpClientHandler.h"

namespace backend::http {

std::shared_ptr<const WebProxy> HttpClientHandler::Proxy() const {
  std::lock_guard lock(mutex_);
  return proxy_;
}

void HttpClientHandler::SetProxy(std::shared_ptr<const WebProxy> proxy) {
  std::lock_guard lock(mutex_);
  proxy_ = std::move(proxy);
}

X509CertificateCollection HttpClientHandler::ClientCertificates() const {
  std::lock_guard lock(mutex_);
  return certificates_;
}

void HttpClientHandler::AddClientCertificates(const X509CertificateCollection& certificates) {
  std::lock_guard lock(mutex_);
  certificates_.insert(certificates_.end(), certificates.begin(), certificates.end());
}

void HttpClientHandler::AddCookie(const Uri& uri, const Cookie& cookie) {
  std::lock_guard lock(mutex_);
  cookies_.Add(uri, cookie);
}

std::vector<Cookie> HttpClientHandler::GetCookies(const Uri& uri) const {
  std::lock_guard lock(mutex_);
  return cookies_.GetCookies(uri);
}

// One lock covers all three reads, so a concurrent change falls wholly before or after them. The
// mutex is not recursive, so calling Proxy() here would lock it twice.
HandlerSnapshot HttpClientHandler::Snapshot(const Uri& uri) const {
  std::lock_guard lock(mutex_);
  HandlerSnapshot snapshot;
  snapshot.proxy = proxy_;
  if (!certificates_.empty()) snapshot.certificate = certificates_.front();
  snapshot.cookieHeader = cookies_.GetCookieHeader(uri);
  return snapshot;
}

void HttpClientHandler::ReceiveCookies(const Uri& uri, const HttpResponseMessage& response) {
  const std::vector<std::string>* values = response.Headers.Find("Set-Cookie");
  if (values == nullptr) return;
  // The lookup above touches only the caller's response, so an answer without cookies never takes
  // the lock.
  std::lock_guard lock(mutex_);
  for (const std::string& v : *values) cookies_.SetCookies(uri, v);
}

}  // namespace backend::http

// The message handler under an HTTP client: its proxy, its client-certificate collection and its
// cookie store, which every request of the client shares. Any thread may call; one lock guards the
// three, so concurrent calls on one client see whole changes.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/runtime/http/ClientSettings.h"
#include "backend/runtime/http/CookieContainer.h"
#include "backend/runtime/http/HttpResponseMessage.h"

namespace backend::http {

// What one send takes from the handler.
struct HandlerSnapshot {
  std::shared_ptr<const WebProxy> proxy;
  std::optional<ClientCertificate> certificate;
  std::string cookieHeader;
};

class HttpClientHandler {
 public:
  std::shared_ptr<const WebProxy> Proxy() const;
  void SetProxy(std::shared_ptr<const WebProxy> proxy);

  X509CertificateCollection ClientCertificates() const;
  // Appends the certificates; the collection keeps them for later requests.
  void AddClientCertificates(const X509CertificateCollection& certificates);

  void AddCookie(const Uri& uri, const Cookie& cookie);
  std::vector<Cookie> GetCookies(const Uri& uri) const;

  // The proxy, the first client certificate and the "Cookie" header for a request to `uri`.
  HandlerSnapshot Snapshot(const Uri& uri) const;
  // Stores the cookies that `response`, received from `uri`, sets.
  void ReceiveCookies(const Uri& uri, const HttpResponseMessage& response);

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const WebProxy> proxy_;
  X509CertificateCollection certificates_;
  CookieContainer cookies_;
};

}  // namespace backend::http

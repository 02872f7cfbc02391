// The settings a configuration hands to the HTTP layer: the proxy, client certificates and the
// server-certificate callback. Plain values, shared read-only between configurations and handlers;
// the key password of a certificate is never printed by anything in the runtime.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace backend::http {

// A proxy that requests go through, as a URL ("http://proxy:3128").
struct WebProxy {
  std::string Address;
};

// An X.509 client certificate and its private key, as PEM files.
struct ClientCertificate {
  std::string CertificatePath;
  std::string KeyPath;
  std::string KeyPassword;

  bool operator==(const ClientCertificate&) const = default;
};

using X509CertificateCollection = std::vector<ClientCertificate>;

// Decides whether a server certificate is accepted. Held and carried by configurations only: the
// HTTP layer always verifies certificates itself and never consults it.
using RemoteCertificateValidationCallback = std::function<bool(const std::string& host)>;

}  // namespace backend::http

// The read-only view of a service package's settings, through which every consumer reads them: the
// endpoints, the API client, the codec, the parameter formatting and the merge. Each getter is a
// plain read of the current value; "none" is an empty optional or a null pointer. Safe for
// concurrent readers once the configuration has been filled.
#pragma once

#include <boost/json/object.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/runtime/PackageTraits.h"
#include "backend/runtime/StringMap.h"
#include "backend/runtime/http/ClientSettings.h"

namespace backend::runtime {

// A server entry: "url", "description" and optionally "variables", a record from a variable name
// to {"default_value": text, "enum_values": [texts]}.
using ServerEntry = boost::json::object;
using ServerList = std::vector<ServerEntry>;
using OperationServerMap = std::map<std::string, ServerList>;

template <class Package>
class IReadableConfiguration {
 public:
  using TimeoutType = typename Package::TimeoutType;

  virtual ~IReadableConfiguration() = default;

  virtual std::optional<std::string> AccessToken() const = 0;
  virtual std::shared_ptr<StringMap> ApiKey() const = 0;
  virtual std::shared_ptr<StringMap> ApiKeyPrefix() const = 0;
  virtual std::optional<std::string> BasePath() const = 0;
  virtual std::optional<std::string> DateTimeFormat() const = 0;
  [[deprecated("Use DefaultHeaders instead.")]] virtual std::shared_ptr<StringMap> DefaultHeader()
      const = 0;
  virtual std::shared_ptr<StringMap> DefaultHeaders() const = 0;
  virtual std::optional<std::string> TempFolderPath() const = 0;
  virtual TimeoutType Timeout() const = 0;
  virtual std::shared_ptr<const http::WebProxy> Proxy() const = 0;
  virtual std::optional<std::string> UserAgent() const = 0;
  virtual std::optional<std::string> Username() const = 0;
  virtual std::optional<std::string> Password() const = 0;
  virtual bool UseDefaultCredentials() const = 0;
  virtual std::shared_ptr<const OperationServerMap> OperationServers() const = 0;
  virtual std::optional<std::string> GetApiKeyWithPrefix(
      const std::string& apiKeyIdentifier) const = 0;
  virtual std::optional<std::string> GetOperationServerUrl(
      const std::optional<std::string>& operation, int index) const = 0;
  virtual std::shared_ptr<const http::X509CertificateCollection> ClientCertificates() const = 0;
  virtual http::RemoteCertificateValidationCallback RemoteCertificateValidationCallback() const = 0;
};

template <class Package>
using ReadableConfigurationPtr = std::shared_ptr<const IReadableConfiguration<Package>>;

}  // namespace backend::runtime

// The settings of one service package: base path and servers, default headers, API keys and their
// prefixes, access token, time-out, user agent, proxy and client certificates, and the formats of
// date-time parameters and temporary files; with the package-wide default exception factory and
// the merge of two configurations. Setters are not synchronised (fill a configuration, then hand it
// on); the three maps are safe for concurrent use. Passwords and tokens are never printed.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "backend/runtime/ExceptionFactory.h"
#include "backend/runtime/IReadableConfiguration.h"

namespace backend::runtime {

template <class Package>
class Configuration : public IReadableConfiguration<Package> {
 public:
  using View = IReadableConfiguration<Package>;
  using ViewPtr = ReadableConfigurationPtr<Package>;
  using TimeoutType = typename View::TimeoutType;
  using Variables = std::map<std::string, std::string>;

  static constexpr const char* Version = Package::kVersion;
  static constexpr const char* ISO8601_DATETIME_FORMAT = "o";

  // The package defaults.
  Configuration();
  // The defaults, then `basePath` and copies of the three maps; every map must be given.
  Configuration(const StringMap* defaultHeaders, const StringMap* apiKey,
                const StringMap* apiKeyPrefix, const std::optional<std::string>& basePath);
  Configuration(const StringMap* defaultHeaders, const StringMap* apiKey,
                const StringMap* apiKeyPrefix);
  ~Configuration() override = default;

  // The package's exception factory: an answer with a status of 400 or more becomes an
  // ApiException "Error calling {0}: {1}".
  static const ExceptionFactory& DefaultExceptionFactory();

  // `first` overlaid by `second` as a new configuration; see the merge rules in the source.
  static ViewPtr MergeConfigurations(const ViewPtr& first, const ViewPtr& second);

  // Five lines describing the package, each ending with a line feed.
  static std::string ToDebugReport();

  // The view's operations that a subclass cannot replace.
  std::optional<std::string> GetApiKeyWithPrefix(const std::string& apiKeyIdentifier) const final;
  std::optional<std::string> GetOperationServerUrl(const std::optional<std::string>& operation,
                                                   int index) const final;
  std::shared_ptr<const http::X509CertificateCollection> ClientCertificates() const final {
    return clientCertificates_;
  }
  http::RemoteCertificateValidationCallback RemoteCertificateValidationCallback() const final {
    return remoteCertificateValidationCallback_;
  }
  void SetClientCertificates(std::shared_ptr<const http::X509CertificateCollection> value) {
    clientCertificates_ = std::move(value);
  }
  void SetRemoteCertificateValidationCallback(http::RemoteCertificateValidationCallback value) {
    remoteCertificateValidationCallback_ = std::move(value);
  }

  // The overridable settings.
  std::optional<std::string> BasePath() const override { return basePath_; }
  virtual void SetBasePath(std::optional<std::string> value) { basePath_ = std::move(value); }
  bool UseDefaultCredentials() const override { return useDefaultCredentials_; }
  virtual void SetUseDefaultCredentials(bool value) { useDefaultCredentials_ = value; }
  [[deprecated("Use DefaultHeaders instead.")]] std::shared_ptr<StringMap> DefaultHeader()
      const override {
    return DefaultHeaders();
  }
  [[deprecated("Use DefaultHeaders instead.")]] virtual void SetDefaultHeader(
      std::shared_ptr<StringMap> value) {
    SetDefaultHeaders(std::move(value));
  }
  std::shared_ptr<StringMap> DefaultHeaders() const override { return defaultHeaders_; }
  virtual void SetDefaultHeaders(std::shared_ptr<StringMap> value) {
    defaultHeaders_ = std::move(value);
  }
  TimeoutType Timeout() const override { return timeout_; }
  virtual void SetTimeout(TimeoutType value) { timeout_ = value; }
  std::shared_ptr<const http::WebProxy> Proxy() const override { return proxy_; }
  virtual void SetProxy(std::shared_ptr<const http::WebProxy> value) { proxy_ = std::move(value); }
  std::optional<std::string> UserAgent() const override { return userAgent_; }
  virtual void SetUserAgent(std::optional<std::string> value) { userAgent_ = std::move(value); }
  std::optional<std::string> Username() const override { return username_; }
  virtual void SetUsername(std::optional<std::string> value) { username_ = std::move(value); }
  std::optional<std::string> Password() const override { return password_; }
  virtual void SetPassword(std::optional<std::string> value) { password_ = std::move(value); }
  std::optional<std::string> AccessToken() const override { return accessToken_; }
  virtual void SetAccessToken(std::optional<std::string> value) { accessToken_ = std::move(value); }
  std::optional<std::string> TempFolderPath() const override { return tempFolderPath_; }
  // None or empty stores the system's temporary folder; any other path is created when missing
  // and stored with a trailing separator.
  virtual void SetTempFolderPath(const std::optional<std::string>& value);
  std::optional<std::string> DateTimeFormat() const override { return dateTimeFormat_; }
  // None or empty stores "o".
  virtual void SetDateTimeFormat(const std::optional<std::string>& value);
  std::shared_ptr<StringMap> ApiKeyPrefix() const override { return apiKeyPrefix_; }
  virtual void SetApiKeyPrefix(std::shared_ptr<StringMap> value);
  std::shared_ptr<StringMap> ApiKey() const override { return apiKey_; }
  virtual void SetApiKey(std::shared_ptr<StringMap> value);
  virtual std::shared_ptr<const ServerList> Servers() const { return servers_; }
  virtual void SetServers(std::shared_ptr<const ServerList> value);
  std::shared_ptr<const OperationServerMap> OperationServers() const override {
    return operationServers_;
  }
  virtual void SetOperationServers(std::shared_ptr<const OperationServerMap> value);

  std::string GetServerUrl(int index) const;
  std::string GetServerUrl(int index, const Variables& inputVariables) const;
  std::optional<std::string> GetOperationServerUrl(const std::optional<std::string>& operation,
                                                   int index,
                                                   const Variables& inputVariables) const;

  void AddApiKey(const std::string& key, const std::string& value);
  void AddApiKeyPrefix(const std::string& key, const std::string& value);

  // The system's temporary-files folder, ending with the separator.
  static std::string SystemTempFolder();

 private:
  static std::string ServerUrl(const ServerList& servers, int index, const Variables& variables);

  std::optional<std::string> basePath_;
  bool useDefaultCredentials_ = false;
  std::shared_ptr<StringMap> apiKey_;
  std::shared_ptr<StringMap> apiKeyPrefix_;
  std::optional<std::string> dateTimeFormat_;
  std::optional<std::string> tempFolderPath_;
  std::shared_ptr<const ServerList> servers_;
  std::shared_ptr<const OperationServerMap> operationServers_;
  std::shared_ptr<StringMap> defaultHeaders_;
  TimeoutType timeout_{};
  std::shared_ptr<const http::WebProxy> proxy_;
  std::optional<std::string> userAgent_;
  std::optional<std::string> username_;
  std::optional<std::string> password_;
  std::shared_ptr<const http::X509CertificateCollection> clientCertificates_;
  std::optional<std::string> accessToken_;
  http::RemoteCertificateValidationCallback remoteCertificateValidationCallback_;
};

}  // namespace backend::runtime

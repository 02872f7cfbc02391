// Definitions of Configuration and GlobalConfiguration, included only by the source file of each
// package, which instantiates them once for that package.
#pragma once

#include <sys/utsname.h>

#include <algorithm>
#include <atomic>
#include <boost/json.hpp>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "backend/runtime/ApiException.h"
#include "backend/runtime/Errors.h"
#include "backend/runtime/GlobalConfiguration.h"
#include "backend/runtime/UrlEncoding.h"

namespace backend::runtime {

template <class Package>
std::string Configuration<Package>::SystemTempFolder() {
  // The standard library takes the folder from environment variables such as TMPDIR and throws
  // when the path it finds is not a directory. The default constructor calls this method, so
  // building a configuration can fail for that reason.
  std::string path = std::filesystem::temp_directory_path().string();
  // The empty test must come first, because back() on an empty string is undefined. "/tmp" becomes
  // "/tmp/", while "/tmp/" stays as it is.
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// The other constructors delegate here, so they start from a complete set of defaults. Virtual
// setters called during construction run this class's versions, so an override in a subclass does
// not see these calls.
template <class Package>
Configuration<Package>::Configuration() {
  dateTimeFormat_ = ISO8601_DATETIME_FORMAT;
  tempFolderPath_ = SystemTempFolder();
  SetProxy(nullptr);
  SetUserAgent(
      UrlEncoding::UrlEncode(std::string("OpenAPI-Generator/") + Package::kVersion + "/cpp"));
  // One local feeds both the base path and server 0, so the two start out equal. They are separate
  // settings afterwards: SetBasePath leaves the server list unchanged.
  std::string baseUrl = PackageInfo<Package>::BaseUrl();
  SetBasePath(baseUrl);
  SetDefaultHeaders(std::make_shared<StringMap>());
  // Each configuration gets fresh maps of its own. AddApiKey and GetApiKeyWithPrefix dereference
  // them without a test, so they must exist before either is called.
  SetApiKey(std::make_shared<StringMap>());
  SetApiKeyPrefix(std::make_shared<StringMap>());
  auto servers = std::make_shared<ServerList>();
  servers->push_back({{"url", baseUrl}, {"description", "No description provided"}});
  // Decided at compile time: a package that declares kDevServerSetting gets a second server at
  // index 1. For other packages the default list has one entry, and index 1 is refused by
  // ServerUrl.
  if constexpr (requires { Package::kDevServerSetting; }) {
    servers->push_back(
        {{"url", ServiceHosts::Origin(Package::kDevServerSetting, Package::kDevServerDefault) +
                     Package::kPathPart},
         {"description", "No description provided"}});
  }
  SetServers(std::move(servers));
  // With this empty map GetOperationServerUrl answers none for every operation until
  // SetOperationServers supplies entries.
  SetOperationServers(std::make_shared<OperationServerMap>());
  SetTimeout(Package::kDefaultTimeout);
}

template <class Package>
Configuration<Package>::Configuration(const StringMap* defaultHeaders, const StringMap* apiKey,
                                      const StringMap* apiKeyPrefix,
                                      const std::optional<std::string>& basePath)
    : Configuration() {
  // A base path of nothing but white space counts as missing: "" and " \t" are refused, while " a"
  // passes and is stored with its space.
  bool blank = !basePath || basePath->find_first_not_of(" \t\r\n\v\f") == std::string::npos;
  if (blank) throw ArgumentError("The provided basePath is invalid.", "basePath");
  // All arguments are checked before the first one is applied, and the base path is checked before
  // the maps. When several are bad, the error therefore names the earliest in that order.
  if (defaultHeaders == nullptr) throw ArgumentNullError("defaultHeaders");
  if (apiKey == nullptr) throw ArgumentNullError("apiKey");
  if (apiKeyPrefix == nullptr) throw ArgumentNullError("apiKeyPrefix");
  SetBasePath(basePath);
  // Entries are copied into the maps made by the default constructor, so the caller keeps its own
  // maps and later changes to them do not reach this configuration.
  for (auto& [k, v] : defaultHeaders->Entries()) DefaultHeaders()->Set(k, v);
  for (auto& [k, v] : apiKey->Entries()) ApiKey()->Set(k, v);
  for (auto& [k, v] : apiKeyPrefix->Entries()) ApiKeyPrefix()->Set(k, v);
}

template <class Package>
Configuration<Package>::Configuration(const StringMap* defaultHeaders, const StringMap* apiKey,
                                      const StringMap* apiKeyPrefix)
    : Configuration(defaultHeaders, apiKey, apiKeyPrefix, PackageInfo<Package>::BaseUrl()) {}

template <class Package>
const ExceptionFactory& Configuration<Package>::DefaultExceptionFactory() {
  // A function-local static is initialised once, even when several threads arrive together, so the
  // returned reference stays usable for as long as the program runs normally.
  static const ExceptionFactory factory = [](const std::string& methodName,
                                             const IApiResponse& response) -> std::exception_ptr {
    int status = response.StatusCode();
    // A null result means no error: 399 gives null, 400 gives an exception.
    if (status < 400) return nullptr;
    const auto& body = response.RawContent();
    // The exception is handed back, not thrown, so the caller must rethrow it for it to take
    // effect. An answer without a body ends the message after ": ", and the exception still
    // receives the absent body as absent.
    return std::make_exception_ptr(
        ApiException<Package>(status, "Error calling " + methodName + ": " + body.value_or(""),
                              body, response.Headers()));
  };
  return factory;
}

template <class Package>
void Configuration<Package>::SetTempFolderPath(const std::optional<std::string>& value) {
  if (!value || value->empty()) {
    tempFolderPath_ = SystemTempFolder();
    return;
  }
  // Missing parent folders are created too. A failure throws here, before the field is assigned,
  // so the former path stays in force.
  if (!std::filesystem::is_directory(*value)) std::filesystem::create_directories(*value);
  tempFolderPath_ = value->back() == '/' ? *value : *value + '/';
}

template <class Package>
void Configuration<Package>::SetDateTimeFormat(const std::optional<std::string>& value) {
  dateTimeFormat_ = (!value || value->empty()) ? std::string(ISO8601_DATETIME_FORMAT) : *value;
}

template <class Package>
void Configuration<Package>::SetApiKeyPrefix(std::shared_ptr<StringMap> value) {
  // Null is refused because the lookup and AddApiKeyPrefix dereference the map directly. The map
  // itself is kept, not a copy, so whoever else holds it shares later changes.
  if (!value) throw InvalidOperationError("ApiKeyPrefix collection may not be null.");
  apiKeyPrefix_ = std::move(value);
}

template <class Package>
void Configuration<Package>::SetApiKey(std::shared_ptr<StringMap> value) {
  if (!value) throw InvalidOperationError("ApiKey collection may not be null.");
  apiKey_ = std::move(value);
}

template <class Package>
void Configuration<Package>::SetServers(std::shared_ptr<const ServerList> value) {
  if (!value) throw InvalidOperationError("Servers may not be null.");
  servers_ = std::move(value);
}

template <class Package>
void Configuration<Package>::SetOperationServers(std::shared_ptr<const OperationServerMap> value) {
  if (!value) throw InvalidOperationError("Operation servers may not be null.");
  operationServers_ = std::move(value);
}

// Key and prefix are looked up separately under the same identifier. Prefix "Bearer" with key
// "abc" gives "Bearer abc"; without a prefix the bare key, or none, is returned. A prefix without
// a key gives the prefix and a space, so a present result does not prove that a key exists.
template <class Package>
std::optional<std::string> Configuration<Package>::GetApiKeyWithPrefix(
    const std::string& apiKeyIdentifier) const {
  std::optional<std::string> key = ApiKey()->TryGet(apiKeyIdentifier);
  std::optional<std::string> prefix = ApiKeyPrefix()->TryGet(apiKeyIdentifier);
  if (prefix) return *prefix + " " + key.value_or("");
  return key;
}

// Picks one server entry and fills the placeholders of its URL. The work is done on a local copy
// of the text, so a failure part of the way through changes nothing. Names in `variables` that the
// entry does not declare are ignored.
template <class Package>
std::string Configuration<Package>::ServerUrl(const ServerList& servers, int index,
                                              const Variables& variables) {
  // Valid indexes run from 0 to size - 1. With a single server, index 1 fails with "Must be less
  // than 1.", and an empty list refuses every index.
  if (index < 0 || static_cast<size_t>(index) >= servers.size()) {
    throw InvalidOperationError("Invalid index " + std::to_string(index) +
                                " when selecting the server. Must be less than " +
                                std::to_string(servers.size()) + ".");
  }
  const ServerEntry& entry = servers[index];
  // A missing member arrives as a null pointer from if_contains, so absence and a wrong type end
  // in the same error.
  auto text = [](const boost::json::value* v, const std::string& what) {
    if (v == nullptr || !v->is_string())
      throw InvalidDataError("The server entry's " + what + " is not a text.");
    return std::string(v->get_string());
  };
  std::string url = text(entry.if_contains("url"), "\"url\"");
  const boost::json::value* vars = entry.if_contains("variables");
  // An entry without variables returns its URL as written, and any supplied variables have no
  // effect.
  if (vars == nullptr) return url;
  if (!vars->is_object())
    throw InvalidDataError("The server entry's \"variables\" is not a record.");
  // The search resumes after the inserted value, so a value that contains its own placeholder
  // cannot loop forever: replacing "{a}" by "x{a}" happens once per original occurrence.
  auto replaceAll = [&url](const std::string& placeholder, const std::string& value) {
    for (size_t at = url.find(placeholder); at != std::string::npos;
         at = url.find(placeholder, at + value.size())) {
      url.replace(at, placeholder.size(), value);
    }
  };
  // Each variable works on the URL as the earlier ones left it. If an earlier value contains the
  // placeholder of a later variable, that text is replaced as well.
  for (const auto& item : vars->get_object()) {
    std::string name(item.key());
    if (!item.value().is_object())
      throw InvalidDataError("The server variable \"" + name + "\" is not a record.");
    const auto& variable = item.value().get_object();
    // The whole record is checked before either of its values is used.
    std::string fallback = text(variable.if_contains("default_value"), "\"default_value\"");
    // The list is required even when the caller supplies no value and the default is used.
    const boost::json::value* allowed = variable.if_contains("enum_values");
    if (allowed == nullptr || !allowed->is_array())
      throw InvalidDataError("The server variable \"" + name + "\" has no list of allowed values.");
    std::vector<std::string> options;
    for (const auto& v : allowed->get_array()) options.push_back(text(&v, "allowed value"));
    std::string placeholder = "{" + name + "}";
    auto given = variables.find(name);
    // The default goes in without being compared with the allowed values; only supplied values
    // are.
    if (given == variables.end()) {
      replaceAll(placeholder, fallback);
      continue;
    }
    // The comparison is exact, including case: with "v1" allowed, "V1" is refused.
    if (std::find(options.begin(), options.end(), given->second) == options.end()) {
      std::string list;
      for (const std::string& option : options) list += (list.empty() ? "" : ", ") + option;
      throw InvalidOperationError("The variable `" + name +
                                  "` in the server URL has invalid value #" + given->second +
                                  ". Must be " + list);
    }
    replaceAll(placeholder, given->second);
  }
  return url;
}

// The list comes from the virtual Servers(), so a subclass can supply another. The temporary
// pointer keeps the list alive until the call has finished.
template <class Package>
std::string Configuration<Package>::GetServerUrl(int index) const {
  return ServerUrl(*Servers(), index, {});
}

template <class Package>
std::string Configuration<Package>::GetServerUrl(int index, const Variables& inputVariables) const {
  return ServerUrl(*Servers(), index, inputVariables);
}

template <class Package>
std::optional<std::string> Configuration<Package>::GetOperationServerUrl(
    const std::optional<std::string>& operation, int index) const {
  return GetOperationServerUrl(operation, index, {});
}

template <class Package>
std::optional<std::string> Configuration<Package>::GetOperationServerUrl(
    const std::optional<std::string>& operation, int index, const Variables& inputVariables) const {
  if (!operation) return std::nullopt;
  // Holding the pointer in a local keeps the map alive while the iterator and the server list are
  // in use.
  auto servers = OperationServers();
  auto it = servers->find(*operation);
  // An absent or unknown operation gives none, whereas a bad index for a known operation throws
  // from ServerUrl.
  if (it == servers->end()) return std::nullopt;
  return ServerUrl(it->second, index, inputVariables);
}

// Writes into the map that ApiKey() returns, so everyone who shares that map sees the new entry.
template <class Package>
void Configuration<Package>::AddApiKey(const std::string& key, const std::string& value) {
  ApiKey()->Set(key, value);
}

template <class Package>
void Configuration<Package>::AddApiKeyPrefix(const std::string& key, const std::string& value) {
  ApiKeyPrefix()->Set(key, value);
}

template <class Package>
std::string Configuration<Package>::ToDebugReport() {
  std::string os;
  utsname info{};
  // If uname fails, the text stays empty and the OS line is still written, which keeps the number
  // of lines constant.
  if (uname(&info) == 0) os = std::string(info.sysname) + " " + info.release;
  std::string report = std::string("C++ SDK (") + Package::kName + ") Debug Report:\n";
  report += "    OS: " + os + "\n";
  report += std::string("    C++ Runtime Version: ") + __VERSION__ + "\n";
  report += std::string("    Version of the API: ") + Package::kApiVersion + "\n";
  report += std::string("    SDK Package Version: ") + Package::kVersion + "\n";
  return report;
}

// Merging: with no `second`, `first` itself (or the global instance when both are none). Else a
// new configuration with the package defaults whose three maps hold `first`'s entries overlaid by
// `second`'s, whose time-out and default-credentials flag are `second`'s, and whose other settings
// are `second`'s where present and `first`'s otherwise, set through the setters. Servers and
// operation servers keep their defaults.
template <class Package>
typename Configuration<Package>::ViewPtr Configuration<Package>::MergeConfigurations(
    const ViewPtr& first, const ViewPtr& second) {
  if (!second) return first ? first : GlobalConfiguration<Package>::Instance();
  // A second configuration cannot be merged onto nothing; only the reverse case, a missing second,
  // is accepted.
  if (!first) throw NullReferenceError();
  // Copies the first map and then sets the second's entries on the copy, so neither input changes.
  // {A:1, B:2} overlaid by {B:3} gives {A:1, B:3}. A null map on either side is an error.
  auto overlay = [](const std::shared_ptr<StringMap>& a, const std::shared_ptr<StringMap>& b) {
    if (!a || !b) throw NullReferenceError();
    auto merged = std::make_shared<StringMap>(*a);
    for (auto& [k, v] : b->Entries()) merged->Set(k, std::move(v));
    return merged;
  };
  auto apiKey = overlay(first->ApiKey(), second->ApiKey());
  auto apiKeyPrefix = overlay(first->ApiKeyPrefix(), second->ApiKeyPrefix());
  auto defaultHeaders = overlay(first->DefaultHeaders(), second->DefaultHeaders());
  // Tests presence, not content: an empty string in the second still wins. A second built from the
  // defaults already holds a base path, user agent, temporary folder and date format, so those
  // replace the first's.
  auto either = [](auto a, auto b) { return b ? b : a; };

  // The result is a plain Configuration even when the inputs are subclasses, so their overridden
  // behaviour is not carried over.
  auto config = std::make_shared<Configuration>();
  config->SetApiKey(apiKey);
  config->SetApiKeyPrefix(apiKeyPrefix);
  config->SetDefaultHeaders(defaultHeaders);
  config->SetBasePath(either(first->BasePath(), second->BasePath()));
  config->SetTimeout(second->Timeout());
  config->SetProxy(either(first->Proxy(), second->Proxy()));
  config->SetUserAgent(either(first->UserAgent(), second->UserAgent()));
  config->SetUsername(either(first->Username(), second->Username()));
  config->SetPassword(either(first->Password(), second->Password()));
  config->SetAccessToken(either(first->AccessToken(), second->AccessToken()));
  // This setter can create the folder on disk, so merging may touch the file system and fail
  // there.
  config->SetTempFolderPath(either(first->TempFolderPath(), second->TempFolderPath()));
  config->SetDateTimeFormat(either(first->DateTimeFormat(), second->DateTimeFormat()));
  config->SetClientCertificates(either(first->ClientCertificates(), second->ClientCertificates()));
  config->SetUseDefaultCredentials(second->UseDefaultCredentials());
  config->SetRemoteCertificateValidationCallback(either(
      first->RemoteCertificateValidationCallback(), second->RemoteCertificateValidationCallback()));
  return config;
}

// The mutex puts writers in turn, while readers load the atomic pointer without taking it.
template <class Package>
struct GlobalConfiguration<Package>::Store {
  std::mutex globalConfigSync;
  std::atomic<ReadableConfigurationPtr<Package>> instance;
};

template <class Package>
typename GlobalConfiguration<Package>::Store& GlobalConfiguration<Package>::State() {
  // Made once, before the first read returns, also when several threads read first.
  static Store* store = [] {
    // The store is never deleted, so the instance can still be read while other static objects are
    // destroyed at program exit.
    auto* s = new Store();
    std::lock_guard lock(s->globalConfigSync);
    s->instance.store(std::shared_ptr<GlobalConfiguration>(new GlobalConfiguration(DefaultsTag{})));
    return s;
  }();
  return *store;
}

template <class Package>
GlobalConfiguration<Package>::GlobalConfiguration(DefaultsTag) : Configuration<Package>() {}

// Building an object this way does not make it the shared instance; that takes a call to
// SetInstance.
template <class Package>
GlobalConfiguration<Package>::GlobalConfiguration(const StringMap* defaultHeader,
                                                  const StringMap* apiKey,
                                                  const StringMap* apiKeyPrefix,
                                                  const std::optional<std::string>& basePath)
    : Configuration<Package>(defaultHeader, apiKey, apiKeyPrefix, basePath) {}

// The caller receives shared ownership, so the object survives a later replacement. Two calls may
// return different objects, so code that needs consistent settings should keep one result.
template <class Package>
ReadableConfigurationPtr<Package> GlobalConfiguration<Package>::Instance() {
  return State().instance.load();
}

template <class Package>
void GlobalConfiguration<Package>::SetInstance(ReadableConfigurationPtr<Package> value) {
  // State() builds the default instance first if nobody has asked for it yet, so that default
  // cannot later overwrite the value stored here.
  Store& s = State();
  std::lock_guard lock(s.globalConfigSync);
  s.instance.store(std::move(value));
}

}  // namespace backend::runtime

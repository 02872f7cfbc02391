// The JSON codec of a service package, made for each request: writes request bodies and turns a
// successful answer into the result type that an operation asks for (raw bytes, a named download,
// a stream saved as a temporary file when the answer names a file, the body text, or an object read
// from JSON). It keeps the settings object it is given (not a copy), so later changes to it apply;
// settings are laid over the process-wide JSON defaults at every use. Several decodes may run at
// once on one codec: it only reads its settings and configuration.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "async/Task.h"
#include "backend/runtime/AbstractOpenAPISchema.h"
#include "backend/runtime/ApiException.h"
#include "backend/runtime/FileParameter.h"
#include "backend/runtime/IReadableConfiguration.h"
#include "backend/runtime/http/HttpResponseMessage.h"
#include "json/Serializer.h"

namespace backend::runtime {

namespace detail {
template <class T>
struct PointeeOf {
  using type = void;
};
template <class T>
struct PointeeOf<std::shared_ptr<T>> {
  using type = T;
};
}  // namespace detail

// A result type that derives from the package's schema base (itself, or through a shared pointer).
template <class Package, class T>
concept SchemaType = std::is_base_of_v<AbstractOpenAPISchema<Package>, T> ||
                     std::is_base_of_v < AbstractOpenAPISchema<Package>,
typename detail::PointeeOf<T>::type > ;

// The general readable stream type of the codec's stream branch.
using StreamPtr = std::shared_ptr<std::istream>;
using ByteArray = std::vector<std::uint8_t>;

template <class Package>
class CustomJsonCodec {
 public:
  using ConfigurationPtr = ReadableConfigurationPtr<Package>;

  // A codec with its own default settings.
  explicit CustomJsonCodec(ConfigurationPtr configuration);
  // A codec that uses `serializerSettings` itself (none: the process-wide defaults alone).
  CustomJsonCodec(std::shared_ptr<json::Settings> serializerSettings,
                  ConfigurationPtr configuration);

  // camelCase names for members without an explicit JSON name; nothing else set.
  static json::Settings DefaultSettings() { return {.naming = json::NamingPolicy::kCamelCase}; }

  // Compact JSON; a schema instance gives its own ToJson text; none gives "null".
  template <class T>
  std::string Serialize(const T& obj) const {
    if constexpr (std::is_base_of_v<AbstractOpenAPISchema<Package>, T>) {
      return obj.ToJson();
    } else {
      if constexpr (std::is_base_of_v<AbstractOpenAPISchema<Package>,
                                      typename detail::PointeeOf<T>::type>) {
        return obj ? obj->ToJson() : std::string("null");
      } else {
        return json::Serializer::Write(obj, Settings());
      }
    }
  }

  // The decoded answer as a task that is already complete; every failure ends the task.
  template <class T>
  async::Task<T> Deserialize(const http::HttpResponseMessage& response) const {
    try {
      return async::FromValue(Decode<T>(response));
    } catch (...) {
      return async::FromError<T>(std::current_exception());
    }
  }

  // The decoding itself, by the exact result type. A body that the JSON reader cannot read is an
  // ApiException with the code 500 and the reader's message.
  template <class T>
  T Decode(const http::HttpResponseMessage& response) const {
    const std::vector<std::string> headers = HeaderTexts(response);
    const std::string& body = response.Content ? response.Content->Body : kEmpty;
    if constexpr (std::is_same_v<T, ByteArray>) {
      return ByteArray(body.begin(), body.end());
    } else if constexpr (std::is_same_v<T, std::shared_ptr<FileParameter>>) {
      auto stream = std::make_shared<std::istringstream>(body);
      if (auto name = FileName(headers)) return std::make_shared<FileParameter>(*name, stream);
      return std::make_shared<FileParameter>(stream);
    } else if constexpr (std::is_same_v<T, StreamPtr>) {
      return SaveStream(headers, body);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return body;
    } else {
      try {
        return json::Serializer::Read<T>(body, Settings());
      } catch (const std::exception& e) {
        throw ApiException<Package>(500, e.what());
      }
    }
  }

  const std::optional<std::string>& RootElement() const { return rootElement_; }
  void SetRootElement(std::optional<std::string> value) { rootElement_ = std::move(value); }
  const std::optional<std::string>& Namespace() const { return namespace_; }
  void SetNamespace(std::optional<std::string> value) { namespace_ = std::move(value); }
  const std::optional<std::string>& DateFormat() const { return dateFormat_; }
  void SetDateFormat(std::optional<std::string> value) { dateFormat_ = std::move(value); }
  // "application/json"; setting it is an invalid operation.
  std::string ContentType() const { return "application/json"; }
  void SetContentType(const std::string& value);

  // One text per header, "Name=v1,v2": the response headers, then the content headers.
  static std::vector<std::string> HeaderTexts(const http::HttpResponseMessage& response);

 private:
  static inline const std::string kEmpty;

  json::Settings Settings() const {
    return serializerSettings_ ? *serializerSettings_ : json::Settings{};
  }
  // The cleaned file name of the first header text that names one.
  static std::optional<std::string> FileName(const std::vector<std::string>& headers);
  StreamPtr SaveStream(const std::vector<std::string>& headers, const std::string& body) const;

  ConfigurationPtr configuration_;
  std::shared_ptr<json::Settings> serializerSettings_;
  std::optional<std::string> rootElement_;
  std::optional<std::string> namespace_;
  std::optional<std::string> dateFormat_;
};

}  // namespace backend::runtime

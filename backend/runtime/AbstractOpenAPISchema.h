// The abstract base of composed schema models in each service package: the value it wraps
// (`ActualInstance`), its JSON text (`ToJson`), whether it may be null and its schema type, and the
// two shared serializer settings such models read with. The codec writes a schema instance through
// its `ToJson`, and a schema result type is built by its static `FromJson(body text)`. One thread
// at a time per instance; the settings are created once and only read.
#pragma once

#include <any>
#include <string>

#include "json/Settings.h"

namespace backend::runtime {

template <class Package>
class AbstractOpenAPISchema {
 public:
  virtual ~AbstractOpenAPISchema() = default;

  virtual std::any ActualInstance() const = 0;
  virtual void SetActualInstance(std::any instance) = 0;
  virtual std::string ToJson() const = 0;

  bool IsNullable() const { return isNullable_; }
  const std::string& SchemaType() const { return schemaType_; }

  // camelCase names that keep explicit ones; a member the type does not declare fails the read.
  static const json::Settings& SerializerSettings() {
    static const json::Settings settings{.naming = json::NamingPolicy::kCamelCase,
                                         .unknownMembers = json::UnknownMembers::kError};
    return settings;
  }
  // The same, with undeclared members ignored.
  static const json::Settings& AdditionalPropertiesSerializerSettings() {
    static const json::Settings settings{.naming = json::NamingPolicy::kCamelCase,
                                         .unknownMembers = json::UnknownMembers::kIgnore};
    return settings;
  }

 protected:
  AbstractOpenAPISchema() = default;
  void SetIsNullable(bool value) { isNullable_ = value; }
  void SetSchemaType(std::string value) { schemaType_ = std::move(value); }

 private:
  bool isNullable_ = false;
  std::string schemaType_;
};

}  // namespace backend::runtime

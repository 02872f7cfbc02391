// Records and a schema type that the runtime tests send and decode.
#pragma once

#include <boost/describe.hpp>
#include <optional>
#include <string>
#include <vector>

#include "backend/runtime/packages/UserPackage.h"
#include "json/Enum.h"
#include "json/Record.h"
#include "json/Serializer.h"

namespace backend::testing {

enum class Region { AE, WORLDWIDE, TR };
BOOST_DESCRIBE_ENUM(Region, AE, WORLDWIDE, TR)
inline json::EnumSpec<Region> JsonEnum(Region) {
  // WORLDWIDE has a text that differs from its identifier; AE and TR get no entry in the table.
  return {json::EnumStyle::kWireTexts, {{Region::WORLDWIDE, "WORLD_WIDE"}}};
}

// Has no JsonEnum overload, unlike Region, so it stands for an enum without a spec.
enum class Plain { First, Second };
BOOST_DESCRIBE_ENUM(Plain, First, Second)

struct Pet {
  std::optional<std::string> Name;
  int Age = 0;
  std::optional<std::string> Nick;
  bool operator==(const Pet&) const = default;
};
// A field added to Pet has to be listed here too, or code that walks the description does not see
// it.
BOOST_DESCRIBE_STRUCT(Pet, (), (Name, Age, Nick))

// A composed schema of the user package.
class PetSchema : public Tarvo::BUserApi::Model::AbstractOpenAPISchema {
 public:
  explicit PetSchema(std::string text) : text_(std::move(text)) {}
  std::any ActualInstance() const override { return text_; }
  void SetActualInstance(std::any instance) override {
    // Throws std::bad_any_cast unless the instance holds exactly a std::string; a string literal
    // put in the any does not qualify.
    text_ = std::any_cast<std::string>(instance);
  }
  // The text goes in without quotes or escaping, so it must already be JSON: the text 1 gives
  // {"schema":1}.
  std::string ToJson() const override { return "{\"schema\":" + text_ + "}"; }
  // Keeps the body unparsed. ToJson wraps it again, so a round trip adds one "schema" level.
  static std::shared_ptr<PetSchema> FromJson(const std::string& body) {
    return std::make_shared<PetSchema>(body);
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace backend::testing

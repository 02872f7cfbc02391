// The validation contract of the backend models: `Validate` gives the rules a model breaks. The
// models carry no rules, so every model answers an empty list. Plain values: any thread may use
// them; a context only points at the object it describes and owns nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace backend::services {

// One broken rule: its message and the members it concerns.
struct ValidationResult {
  std::optional<std::string> ErrorMessage;
  std::vector<std::string> MemberNames;
};

// What is being validated.
struct ValidationContext {
  const void* ObjectInstance = nullptr;
};

class IValidatableObject {
 public:
  virtual ~IValidatableObject() = default;
  virtual std::vector<ValidationResult> Validate(
      const ValidationContext& validationContext) const = 0;
};

}  // namespace backend::services

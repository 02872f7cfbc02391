/*
 * Builds an event name from an enumeration member and sends it to the analytics SDK. Each public
 * overload completes the name in its own way and passes it to Send, which starts a routine that
 * makes the SDK call. Exceptions are caught in two places: in Send for starting the routine, and
 * in the routine for the SDK call.
 */
#include "services/analytics/FirebaseEventController.h"

#include <boost/describe/enum_to_string.hpp>

#include "engine/Routine.h"
#include "foundation/CoroutineManagerExtensions.h"
#include "foundation/TarvoDebug.h"
#include "platform/analytics/AnalyticsSdk.h"

namespace game {
namespace {

using Tarvo::TarvoLibs::Utils::CoroutineManagerExtensions;
using Tarvo::TarvoLibs::Utils::TarvoDebug;

// Name and parameters are taken by value, so the routine owns them across its suspension.
engine::Routine SendRoutine(std::string name,
                            std::vector<FirebaseEventController::Parameter> parameters) {
  try {
    platform::analytics::AnalyticsSdk::LogEvent(name, parameters);
  } catch (const std::exception&) {
    TarvoDebug::LogError("Firebase EventLog Error.");
  }
  // This wait is also what makes the function a coroutine; it has no other co_await or co_return.
  co_await engine::NextFrame();
}

}  // namespace

std::string FirebaseEventController::Name(FirebaseEventKeys firebaseEventKey) {
  // A member missing from the BOOST_DESCRIBE_ENUM list would give an empty name, so the list must
  // match the enumeration.
  return boost::describe::enum_to_string(firebaseEventKey, "");
}

void FirebaseEventController::Send(std::string name, std::vector<Parameter> parameters) {
  try {
    CoroutineManagerExtensions::StartCoroutine(SendRoutine(std::move(name), std::move(parameters)));
  } catch (const std::exception&) {
    TarvoDebug::LogError("Firebase EventLog Error.");
  }
}

void FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys firebaseEventKey) {
  Send(Name(firebaseEventKey));
}

void FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys firebaseEventKey,
                                                std::string_view paramPostfix) {
  Send(Name(firebaseEventKey) + std::string(paramPostfix));
}

void FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys firebaseEventKey,
                                                int paramPostfix) {
  Send(Name(firebaseEventKey) + std::to_string(paramPostfix));
}

void FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys firebaseEventKey,
                                                int paramPostfix, bool /*isTwoDigit*/) {
  // 7 becomes "07" and 12 stays "12". The flag only selects this overload; its value is not read.
  Send(Name(firebaseEventKey) + (paramPostfix < 10 ? "0" : "") + std::to_string(paramPostfix));
}

void FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys firebaseEventKey,
                                                const std::vector<int>& parameters) {
  std::string name = Name(firebaseEventKey);
  // With {3, 1, 5}, "c_life_XPARAM0X_finished_XPARAM1X_star_XPARAM2X" becomes
  // "c_life_3_finished_1_star_5". Surplus numbers are ignored, and a placeholder without a number
  // stays in the name.
  for (size_t i = 0; i < parameters.size(); ++i) {
    const std::string placeholder = "XPARAM" + std::to_string(i) + "X";
    const std::string value = std::to_string(parameters[i]);
    // Searching from the start each time still ends, because a decimal number never contains a
    // placeholder.
    for (size_t at; (at = name.find(placeholder)) != std::string::npos;) {
      name.replace(at, placeholder.size(), value);
    }
  }
  Send(std::move(name));
}

void FirebaseEventController::SendFirebaseEvent(FirebaseEventKeys firebaseEventKey,
                                                const std::vector<Parameter>& parameter) {
  Send(Name(firebaseEventKey), parameter);
}

}  // namespace game

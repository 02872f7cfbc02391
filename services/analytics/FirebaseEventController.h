// FirebaseEventController is the game's fire-and-forget sender of analytics events: an event is
// named by a FirebaseEventKeys member, optionally followed by a text or a number, or with numbers
// put in its placeholders "XPARAM0X", "XPARAM1X", ..., or sent with parameters, and handed to the
// analytics SDK in the first step of a routine on the routine host, so it is sent before the call
// returns. A failure is caught and goes to the logging facade; the caller never sees it. Main
// thread only; holds nothing.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/AnalyticsSdk.h"
#include "services/analytics/FirebaseEventKeys.h"

namespace game {

class FirebaseEventController {
 public:
  using Parameter = platform::analytics::AnalyticsSdk::Parameter;

  static void SendFirebaseEvent(FirebaseEventKeys firebaseEventKey);
  // The name followed by the text.
  static void SendFirebaseEvent(FirebaseEventKeys firebaseEventKey, std::string_view paramPostfix);
  // The name followed by the number in decimal.
  static void SendFirebaseEvent(FirebaseEventKeys firebaseEventKey, int paramPostfix);
  // The name followed by the number, with a leading "0" below 10.
  static void SendFirebaseEvent(FirebaseEventKeys firebaseEventKey, int paramPostfix,
                                bool isTwoDigit);
  // The name with "XPARAM" i "X" replaced by parameters[i], in index order.
  static void SendFirebaseEvent(FirebaseEventKeys firebaseEventKey,
                                const std::vector<int>& parameters);
  // So that a braced list of one number, {houseIndex + 1}, fills the placeholders rather than
  // being taken for the number to append.
  static void SendFirebaseEvent(FirebaseEventKeys firebaseEventKey,
                                std::initializer_list<int> parameters) {
    SendFirebaseEvent(firebaseEventKey, std::vector<int>(parameters));
  }
  // The name alone, with the parameters.
  static void SendFirebaseEvent(FirebaseEventKeys firebaseEventKey,
                                const std::vector<Parameter>& parameter);

  static std::string Name(FirebaseEventKeys firebaseEventKey);

 private:
  static void Send(std::string name, std::vector<Parameter> parameters = {});
};

}  // namespace game

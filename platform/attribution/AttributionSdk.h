// AttributionSdk stands in for the attribution SDK. Started with the game's app token, it keeps
// per installation (in "attribution-state.json" in the data directory) its own device identifier,
// the platform's advertising identifier and the attribution it has learnt. The attribution comes
// from the setting "attribution_record" (a JSON object of the record's texts; empty: the install
// has none): on the first frame after the start the SDK learns it and, when it is new or changed,
// hands it to the start configuration's callback. The device identifier is answered empty for the
// first "attribution_unknown_adid_asks" asks of a run, as while the SDK waits for its first
// session answer. Events are taken by their token and recorded as lines {"token",
// "transactionId", "time"} of "attribution.jsonl".
//
// Main thread only. Every answer is delivered later, from the main-thread queue, never inside the
// call that asked; the state is process-wide, and its file is written on workers when it changes
// (the engine waits for those writes when it ends).
#pragma once

#include <boost/json/object.hpp>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/attribution/Attribution.h"
#include "platform/attribution/AttributionConfig.h"

namespace engine {
class Settings;
}

namespace platform::attribution {

class AttributionSdk {
 public:
  using AttributionCallback = std::function<void(const std::optional<Attribution>&)>;
  using TextCallback = std::function<void(const std::string&)>;

  static void DefineSettings(engine::Settings& settings);

  // An app token that is not 12 characters long is refused with an error line; the SDK then
  // stays unstarted and knows nothing.
  static void Start(AttributionConfig config);
  static bool IsStarted();

  // The attribution known now (none before it is learnt).
  static void GetAttribution(AttributionCallback callback);
  // The SDK's device identifier; empty while it has none.
  static void GetAdid(TextCallback callback);
  // The platform's advertising identifier.
  static void GetGoogleAdId(TextCallback callback);

  static void TrackEvent(std::string_view token, std::string_view transactionId);
  // The events recorded in the current data directory, oldest first.
  static std::vector<boost::json::object> Events();

  // For tests: the attribution and the number of empty device-identifier answers, whatever the
  // settings say; Reset returns to the settings and an unstarted SDK.
  static void SetAttribution(std::optional<Attribution> attribution);
  static void SetUnknownAdidAsks(int asks);
  // How often the device identifier was asked for since the start.
  static int AdidAsks();
  static void Reset();

  // The record of the setting's JSON text; none for an empty text, and none (with an error line)
  // for one that is not a JSON object of texts and a number "costAmount".
  static std::optional<Attribution> ParseRecord(std::string_view text);

 private:
  struct State;
  static State& Current();
  static std::optional<Attribution> ConfiguredAttribution();
  static void Load(State& state);
  static void Store(State& state);
  static void Deliver(std::function<void()> answer);
};

}  // namespace platform::attribution

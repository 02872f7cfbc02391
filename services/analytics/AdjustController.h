// AdjustController starts the attribution SDK when its object starts, reports the install's
// attribution to the analytics SDK once per installation ("AttributionLogged" marks it sent;
// until the remote configuration is initialised the report waits for it), and offers two
// awaitable queries of the attribution SDK for the backend bootstrap. The first controller stays
// registered and keeps its object across scene changes; a later one removes its own component.
//
// Main thread only, but for the queries' tasks: they complete when the SDK answers (on the main
// thread with the stand-in), and a report that waited for the remote configuration is carried
// back to the main thread before it writes anything.
#pragma once

#include <optional>
#include <string>

#include "async/Task.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "platform/attribution/Attribution.h"

namespace engine {
class Settings;
}

namespace game {

class AdjustController : public engine::Behaviour {
 public:
  static constexpr const char* ATTRIBUTIONLOGGED_PPKEY = "AttributionLogged";
  static constexpr const char* ADJUSTNETWORKNAME_PPKEY = "AdjustNetworkName";

  static void DefineSettings(engine::Settings& settings);

  static AdjustController* instance() { return instance_.Get(); }

  // The attribution SDK's device identifier, empty while it has none. Each call asks again; the
  // task never fails and completes when the SDK answers.
  static async::Task<std::string> GetAdIdAsync();
  // The SDK's attribution record, none while it has none; completes as GetAdIdAsync does.
  static async::Task<std::optional<platform::attribution::Attribution>> GetAttributionAsync();

  // The network as the analytics names it: every "Installs" and then every blank removed.
  static std::string CleanNetworkName(const std::string& network);

 protected:
  void Awake() override;
  void Start() override;

 private:
  static bool AttributionLogged();
  static void SetAttributionLogged(bool logged);
  static void OnAttributionChanged(const platform::attribution::Attribution& attribution);
  static void Report(const std::optional<platform::attribution::Attribution>& attribution);
  static void SendReport(const platform::attribution::Attribution& attribution,
                         const std::string& networkName);
  template <class T, class Query>
  static async::Task<T> ConvertToTask(Query query);

  static inline engine::Ref<AdjustController> instance_;
};

}  // namespace game

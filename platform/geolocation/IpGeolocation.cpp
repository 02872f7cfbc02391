#include "platform/geolocation/IpGeolocation.h"

#include <mutex>

#include "engine/Settings.h"

namespace platform::geolocation {
namespace {

struct State {
  std::mutex mutex;
  std::optional<IpGeolocation::Options> options;
  int requests = 0;
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

void IpGeolocation::DefineSettings(engine::Settings& settings) {
  const Options defaults;
  settings.Define("geolocation_answer", defaults.answer,
                  "the stand-in IP-geolocation service's answer (JSON with country and region)");
  settings.Define("geolocation_error", "",
                  "non-empty: requests to the stand-in IP-geolocation service fail with this "
                  "message");
}

IpGeolocation::Options IpGeolocation::OptionsFromSettings() {
  const engine::Settings& s = engine::Settings::Global();
  Options options;
  options.answer = s.Find("geolocation_answer").value_or(options.answer);
  options.error = s.Get("geolocation_error");
  return options;
}

void IpGeolocation::SetOptions(std::optional<Options> options) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.options = std::move(options);
}

void IpGeolocation::Reset() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.options.reset();
  state.requests = 0;
}

std::string IpGeolocation::Get(const std::string& url) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  ++state.requests;
  const Options options = state.options.value_or(OptionsFromSettings());
  if (url.empty()) throw RequestError("No address to ask.");
  if (!options.error.empty()) throw RequestError(options.error);
  return options.answer;
}

int IpGeolocation::Requests() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.requests;
}

}  // namespace platform::geolocation

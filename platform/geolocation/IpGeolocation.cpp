/*
 * Plays a blocking request: Get counts it, copies the options in force, sleeps on the calling
 * thread for the delay or the timeout and then returns the answer or throws. Options and count are
 * shared between threads under one mutex, and replaced options go before the settings.
 */
#include "platform/geolocation/IpGeolocation.h"

#include <chrono>
#include <mutex>
#include <sstream>
#include <thread>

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
  settings.Define("geolocation_delay", "0",
                  "seconds the stand-in IP-geolocation service takes to answer");
  settings.Define("geolocation_never_answers", "false",
                  "true: the stand-in IP-geolocation service never answers, so requests time out");
}

IpGeolocation::Options IpGeolocation::OptionsFromSettings() {
  const engine::Settings& s = engine::Settings::Global();
  Options options;
  options.answer = s.Find("geolocation_answer").value_or(options.answer);
  options.error = s.Get("geolocation_error");
  options.delay = s.GetDouble("geolocation_delay", options.delay);
  options.neverAnswers = s.GetBool("geolocation_never_answers", options.neverAnswers);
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

std::string IpGeolocation::Get(const std::string& url, double timeoutSeconds) {
  Options options;
  {
    State& state = TheState();
    // Held only while counting and copying; the sleep below runs without it, so a slow request
    // holds up neither other requests nor SetOptions.
    std::lock_guard lock(state.mutex);
    ++state.requests;
    options = state.options.value_or(OptionsFromSettings());
  }
  // Already counted above, so Requests includes calls without an address.
  if (url.empty()) throw RequestError("No address to ask.");
  // A delay equal to the timeout is still answered: with timeout 2, a delay of 3 sleeps 2 seconds
  // and throws, while a delay of 2 sleeps 2 and goes on. A timeout also hides a configured error,
  // which is looked at only afterwards.
  const bool timesOut = options.neverAnswers || options.delay > timeoutSeconds;
  const double wait = timesOut ? timeoutSeconds : options.delay;
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  if (timesOut) {
    std::ostringstream message;
    message << "No answer within " << timeoutSeconds << " seconds.";
    throw RequestError(message.str());
  }
  if (!options.error.empty()) throw RequestError(options.error);
  return options.answer;
}

int IpGeolocation::Requests() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.requests;
}

}  // namespace platform::geolocation

// Helpers of the SDK's tests: a logger that records its lines, access tokens with a chosen
// expiry, and waiting for a task on the test thread while it drains the main-thread queue (the
// test thread stands for the engine's main thread).
#pragma once

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "async/MainThreadQueue.h"
#include "async/Task.h"
#include "backend/sdk/ILogger.h"
#include "foundation/Base64.h"
#include "tests/support/RecordedLines.h"

namespace sdktest {

// The SDK's logger of a test: every line recorded (from any thread), with its level in front.
class RecordingLogger : public Tarvo::TarvoApiClient::ILogger, public testsupport::RecordedLines {
 public:
  void Log(const std::string& message) override { Add("INFO " + message); }
  void LogWarning(const std::string& message) override { Add("WARNING " + message); }
  void LogError(const std::string& message) override { Add("ERROR " + message); }
};

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string Base64Url(const std::string& bytes) {
  return Tarvo::TarvoLibs::Utils::Base64::EncodeUrl(bytes);
}

// A token whose payload is `payload`, with a header and a signature nobody checks.
inline std::string JwtWithPayload(const std::string& payload) {
  return Base64Url(R"({"alg":"HS256","typ":"JWT"})") + "." + Base64Url(payload) + ".c2ln";
}

inline long long UnixSeconds(std::chrono::system_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// A token that expires `fromNow` after the current time.
inline std::string JwtExpiringIn(std::chrono::seconds fromNow) {
  return JwtWithPayload(R"({"sub":"u","exp":)" +
                        std::to_string(UnixSeconds(std::chrono::system_clock::now() + fromNow)) +
                        "}");
}

inline std::string TokenFile(const std::string& access, const std::string& refresh) {
  return "{\n  \"access_token\": \"" + access + "\",\n  \"refresh_token\": \"" + refresh + "\"\n}";
}

// Runs the main-thread queue on the test thread (the main thread) until `done` holds; false when
// it does not within `limit`.
template <class F>
bool DrainUntil(F done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    async::MainThreadQueue::Instance().Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Waits for `task` on the main thread, running the main-thread queue meanwhile; false when it is
// not done within `limit`.
template <class T>
bool DrainUntilDone(const async::Task<T>& task,
                    std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const bool done = DrainUntil([&task] { return task.IsDone(); }, limit);
  async::MainThreadQueue::Instance().Drain();
  return done;
}

}  // namespace sdktest

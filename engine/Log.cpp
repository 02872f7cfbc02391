/*
 * Puts each line out to stderr, the open file and the listeners, in that order. One process-wide
 * state holds these outputs, and its mutex is held both while a line goes out and while an output
 * is changed, so lines from different threads never mix.
 */
#include "engine/Log.h"

#include <cstdio>
#include <exception>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  FILE* file = nullptr;
  bool toStderr = true;
  uint64_t nextId = 1;
  std::map<uint64_t, Log::Listener> listeners;
};

// Built on first use, so logging works even from another file's static initialisers.
LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "[info] ";
    case LogLevel::Warning:
      return "[warning] ";
    case LogLevel::Error:
      return "[error] ";
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  auto& s = State();
  std::string line = Prefix(level);
  line.append(message);
  std::lock_guard lock(s.mutex);
  if (s.toStderr) std::fprintf(stderr, "%s\n", line.c_str());
  if (s.file) {
    std::fprintf(s.file, "%s\n", line.c_str());
    std::fflush(s.file);
  }
  std::string text(message);
  // Runs with the mutex held: a listener that calls back into the log would lock it twice on one
  // thread.
  for (auto& [id, listener] : s.listeners) listener(level, text);
}

bool Log::OpenFile(const std::string& path) {
  auto& s = State();
  FILE* f = std::fopen(path.c_str(), "a");
  std::lock_guard lock(s.mutex);
  // A failed open still ends logging to the earlier file.
  if (s.file) std::fclose(s.file);
  s.file = f;
  return f != nullptr;
}

void Log::CloseFile() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void Log::SetStderr(bool on) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.toStderr = on;
}

uint64_t Log::AddListener(Listener listener) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  uint64_t id = s.nextId++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void Log::RemoveListener(uint64_t id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.listeners.erase(id);
}

std::string DescribeCurrentException() {
  try {
    // Rethrows to learn the type, so call this only while handling an exception: with none in
    // flight the program ends.
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace engine

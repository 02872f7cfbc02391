// The engine log: info, warning and error lines written to stderr and, once a file is opened, to a
// log file in the data directory. Any thread may write; lines are written whole, in call order.
// Listeners see every line (tests use them to check what was reported); the log owns nothing else.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Listener = std::function<void(LogLevel, const std::string&)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Appends every later line to `path` as well (the folder must exist); false when it cannot open.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  // Lines still go to listeners and the file when stderr is off (the headless tests keep it quiet).
  static void SetStderr(bool on);

  // Gives an id for RemoveListener. A listener must not write to the log itself.
  static uint64_t AddListener(Listener listener);
  static void RemoveListener(uint64_t id);
};

// The exception in flight as text: its what() or "unknown exception".
std::string DescribeCurrentException();

}  // namespace engine

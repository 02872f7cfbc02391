// A list of text lines that any thread may add to and read, for the tests that check what was
// reported: the engine's log (LogCatcher) and the backend SDK's logger record into one. The
// object owns copies of its lines; readers get a snapshot, never a view into the list.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class RecordedLines {
 public:
  RecordedLines() = default;
  RecordedLines(const RecordedLines&) = delete;
  RecordedLines& operator=(const RecordedLines&) = delete;

  void Add(std::string line);
  // The lines so far, oldest first.
  std::vector<std::string> Lines() const;
  void Clear();
  // Whether a line contains `part`.
  bool Has(const std::string& part) const;
  // The lines that contain `part`.
  std::vector<std::string> With(const std::string& part) const;
  // The lines that begin with `prefix`.
  std::vector<std::string> Starting(const std::string& prefix) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace testsupport

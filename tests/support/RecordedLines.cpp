/*
 * Guards one list of lines with a mutex: adding, clearing and searching lock it, while the two
 * filters work on a snapshot.
 */
#include "tests/support/RecordedLines.h"

#include <utility>

namespace testsupport {

void RecordedLines::Add(std::string line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(std::move(line));
}

std::vector<std::string> RecordedLines::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void RecordedLines::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

bool RecordedLines::Has(const std::string& part) const {
  std::lock_guard lock(mutex_);
  for (const std::string& line : lines_) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

std::vector<std::string> RecordedLines::With(const std::string& part) const {
  std::vector<std::string> found;
  // Lines() takes the lock itself. Locking here as well would deadlock, since std::mutex is not
  // recursive.
  for (const std::string& line : Lines()) {
    if (line.find(part) != std::string::npos) found.push_back(line);
  }
  return found;
}

std::vector<std::string> RecordedLines::Starting(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& line : Lines()) {
    // Searching backwards from position 0 can match only at the start of the line.
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

}  // namespace testsupport

// JsonLinesFile is the record the analytics and attribution stand-ins keep of what they were
// handed: one JSON object a line in a file of the data directory, kept from run to run. Each line
// is added by writing the whole file again atomically, so the file always holds whole lines.
// Without a data directory nothing is recorded. Main thread only; it holds only the file's name.
#pragma once

#include <boost/json/object.hpp>
#include <string>
#include <vector>

namespace platform {

class JsonLinesFile {
 public:
  // `name` is the file's name in the data directory ("analytics.jsonl").
  explicit JsonLinesFile(std::string name) : name_(std::move(name)) {}

  // Adds `line` with the wall-clock time as its member "time".
  void Append(boost::json::object line);
  // The lines of the current data directory, oldest first.
  std::vector<boost::json::object> Lines();

 private:
  // The file in the current data directory ("" without one), and its text.
  std::string Path() const;
  static std::string Read(const std::string& path);

  std::string name_;
};

}  // namespace platform

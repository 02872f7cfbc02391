// A stream over a file of the file system that knows the file's path, so a FileParameter made from
// it can take the file's name. One thread at a time; the stream owns its open file.
#pragma once

#include <fstream>
#include <string>

namespace backend::runtime {

class FileStream : public std::fstream {
 public:
  FileStream(const std::string& path, std::ios_base::openmode mode)
      : std::fstream(path, mode), name_(path) {}
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

}  // namespace backend::runtime

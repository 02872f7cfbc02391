// A directory of a test's own under the system's temporary folder, made empty when the object is
// made and removed with what it holds when the object goes. Make and destroy it on the test's
// thread; its path may be read from any thread. The object owns the directory and its files.
#pragma once

#include <string>

namespace testsupport {

class TempDir {
 public:
  enum class Scope {
    // "<prefix>-XXXXXX", a new name each time (mkdtemp).
    kUnique,
    // "<prefix>-<pid>": one name for the whole test program, for the save files, which keep the
    // folder of their first use.
    kProcess,
    // "<prefix>-<pid>-<name of the running test>".
    kTest,
  };

  explicit TempDir(const std::string& prefix, Scope scope = Scope::kUnique);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // The path of `name` inside the directory.
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace testsupport

/*
 * Picks a directory name by scope, creates the directory empty and deletes it with its contents in
 * the destructor.
 */
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir(const std::string& prefix, Scope scope) {
  const std::filesystem::path root = std::filesystem::temp_directory_path();
  switch (scope) {
    case Scope::kUnique: {
      std::string pattern = (root / (prefix + "-XXXXXX")).string();
      // mkdtemp writes the new name into the buffer and creates the directory, so this case needs
      // no clearing.
      if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
      path_ = pattern;
      return;
    }
    case Scope::kProcess:
      path_ = (root / (prefix + "-" + std::to_string(getpid()))).string();
      break;
    case Scope::kTest:
      // Needs a running test, because current_test_info() is null outside one.
      path_ = (root / (prefix + "-" + std::to_string(getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
      break;
  }
  // A process id can come round again, so leftovers under the same name are cleared first.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() { std::filesystem::remove_all(path_); }

}  // namespace testsupport

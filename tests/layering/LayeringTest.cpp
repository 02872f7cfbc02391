// The layers of the sources: every #include "…" of the source folders, checked against the
// table below, one row per folder with the prefixes it may include. A file belongs to the row of
// the longest folder that holds it, and may always include the files of its own row; any other
// include must start with one of the row's prefixes. A prefix "x/" covers everything under x/,
// "x/*" only the files directly in x/. A quoted include is looked up next to the including file
// first, then from the source root (as the compiler does); outside headers are included with <>.
// Each violation is reported as file:line. The source root is VANTORA_SOURCE_DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Prefixes = std::vector<std::string>;

struct Row {
  std::string folder;
  Prefixes mayInclude;
};

Prefixes operator+(Prefixes a, const Prefixes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Below the game: the libraries, in link order.
const Prefixes kLibraries = {
    "async/",
    "json/",
    "engine/",
    "platform/",
    "foundation/",
    "backend/runtime/",
    "backend/services/",
    "backend/sdk/",
};
// The game: one target, whose folders reach each other both ways.
const Prefixes kGame = {"story/", "town/", "services/", "backend/sdk/game/"};
const Prefixes kSources = kLibraries + kGame + Prefixes{"app/", "tools/"};

const std::vector<Row>& Table() {
  static const std::vector<Row> table = {
      {"async/", {}},
      {"json/", {}},
      // The engine's core (its root files) knows none of its parts; the parts sit on the core.
      {"engine/", {"async/"}},
      {"engine/audio/", {"engine/*", "async/"}},
      {"engine/tween/", {"engine/*", "async/"}},
      {"engine/ui/", {"engine/*", "engine/tween/", "async/"}},
      {"engine/document/", {"engine/*", "engine/audio/", "engine/ui/", "async/"}},
      {"engine/present/", {"engine/*", "engine/audio/", "engine/ui/", "async/"}},
      {"platform/", {"engine/", "async/", "json/"}},
      {"foundation/", {"engine/", "json/", "async/"}},
      {"backend/runtime/", {"json/", "async/"}},
      {"backend/services/", {"backend/runtime/", "json/", "async/"}},
      {"backend/sdk/",
       {"backend/services/", "backend/runtime/", "engine/", "foundation/", "json/", "async/"}},
      {"story/", kLibraries + kGame},
      {"town/", kLibraries + kGame},
      {"services/", kLibraries + kGame},
      {"backend/sdk/game/", kLibraries + kGame},
      {"app/", kLibraries + kGame},
      {"tools/devserver/",
       {"backend/services/", "backend/runtime/", "foundation/", "json/", "async/"}},
      {"tests/", kSources},
      {"bench/", kSources + Prefixes{"tests/"}},
      // The game's content records are the one part of the game that is fuzzed: plain data.
      {"fuzz/", kLibraries + Prefixes{"story/content/", "fuzz/"}},
  };
  return table;
}

const fs::path& Root() {
  static const fs::path root = fs::path(VANTORA_SOURCE_DIR).lexically_normal();
  return root;
}

bool IsSource(const fs::path& p) {
  static const std::set<std::string> kinds = {".h", ".hpp", ".hh", ".cpp", ".cc", ".inl", ".ipp"};
  return kinds.count(p.extension().string()) > 0;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The row of a file given from the root ("engine/ui/Label.h"), or none.
const Row* RowOf(const std::string& file) {
  const Row* best = nullptr;
  for (const Row& row : Table()) {
    if (StartsWith(file, row.folder) && (!best || row.folder.size() > best->folder.size())) {
      best = &row;
    }
  }
  return best;
}

bool Covers(const std::string& prefix, const std::string& file) {
  if (prefix.size() >= 2 && prefix.compare(prefix.size() - 2, 2, "/*") == 0) {
    const std::string folder = prefix.substr(0, prefix.size() - 1);
    return StartsWith(file, folder) && file.find('/', folder.size()) == std::string::npos;
  }
  return StartsWith(file, prefix);
}

// "its own files, engine/*, async/"
std::string Describe(const Row& row) {
  std::string text = "its own files";
  for (const auto& prefix : row.mayInclude) text += ", " + prefix;
  return text;
}

std::string FromRoot(const fs::path& p) { return p.lexically_relative(Root()).generic_string(); }

// The source files of the table's top folders, from the root, sorted.
std::vector<std::string> SourceFiles() {
  std::set<std::string> tops;
  for (const Row& row : Table()) tops.insert(row.folder.substr(0, row.folder.find('/')));
  std::vector<std::string> files;
  for (const auto& top : tops) {
    if (!fs::is_directory(Root() / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(Root() / top)) {
      if (entry.is_regular_file() && IsSource(entry.path()))
        files.push_back(FromRoot(entry.path()));
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

struct Include {
  int line;
  std::string written;   // as in the source
  std::string resolved;  // from the root, or empty when it names no file of the sources
};

std::vector<Include> IncludesOf(const std::string& file) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> includes;
  std::ifstream in(Root() / file);
  std::string text;
  std::smatch m;
  for (int number = 1; std::getline(in, text); ++number) {
    if (!std::regex_search(text, m, kInclude)) continue;
    const std::string written = m[1];
    fs::path beside = ((Root() / file).parent_path() / written).lexically_normal();
    fs::path fromRoot = (Root() / written).lexically_normal();
    std::string resolved;
    if (fs::is_regular_file(beside)) {
      resolved = FromRoot(beside);
    } else if (fs::is_regular_file(fromRoot)) {
      resolved = FromRoot(fromRoot);
    }
    if (StartsWith(resolved, "..")) resolved.clear();
    includes.push_back({number, written, resolved});
  }
  return includes;
}

TEST(LayeringTest, TheSourceRootIsFound) {
  ASSERT_TRUE(fs::is_regular_file(Root() / "CMakeLists.txt")) << Root();
  ASSERT_TRUE(fs::is_regular_file(Root() / "engine/Engine.h")) << Root();
  EXPECT_GT(SourceFiles().size(), 500u) << "the scan reads the whole tree";
}

TEST(LayeringTest, EveryRowNamesAFolder) {
  for (const Row& row : Table()) {
    EXPECT_TRUE(fs::is_directory(Root() / row.folder)) << row.folder << " is no folder";
    for (const auto& prefix : row.mayInclude) {
      std::string folder = prefix.substr(0, prefix.find('*'));
      EXPECT_TRUE(fs::is_directory(Root() / folder)) << row.folder << ": " << prefix;
    }
  }
}

// A folder of C++ sources without a row would escape the check.
TEST(LayeringTest, EverySourceFolderHasARow) {
  std::vector<std::string> missing;
  for (const auto& top : fs::directory_iterator(Root())) {
    const std::string name = top.path().filename().string();
    if (!top.is_directory() || StartsWith(name, ".")) continue;
    if (fs::exists(top.path() / "CMakeCache.txt")) continue;  // a build tree
    for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      const std::string file = FromRoot(entry.path());
      if (!RowOf(file)) missing.push_back(file);
    }
  }
  for (const auto& file : missing) ADD_FAILURE() << file << ": no row of the layer table holds it";
}

TEST(LayeringTest, EveryIncludeKeepsToItsRow) {
  std::vector<std::string> violations;
  size_t checked = 0;
  for (const auto& file : SourceFiles()) {
    const Row* row = RowOf(file);
    if (!row) continue;  // EverySourceFolderHasARow reports it
    for (const Include& include : IncludesOf(file)) {
      ++checked;
      const std::string where =
          file + ":" + std::to_string(include.line) + ": #include \"" + include.written + "\": ";
      if (include.resolved.empty()) {
        violations.push_back(where + "no file of the sources (outside headers go in <>)");
        continue;
      }
      if (RowOf(include.resolved) == row) continue;
      const bool allowed =
          std::any_of(row->mayInclude.begin(), row->mayInclude.end(),
                      [&](const std::string& prefix) { return Covers(prefix, include.resolved); });
      if (!allowed) {
        violations.push_back(where + "the row " + row->folder + " allows only " + Describe(*row));
      }
    }
  }
  EXPECT_GT(checked, 2000u) << "the scan reads the includes";
  std::string report;
  for (const auto& v : violations) report += v + "\n";
  EXPECT_TRUE(violations.empty()) << violations.size() << " include(s) break the layers:\n"
                                  << report;
}

}  // namespace

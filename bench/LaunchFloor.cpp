// The launch benchmark's floor: an empty program linked against the program's libraries, so its
// start is the loading of those libraries alone. With "--count" it prints how many it mapped.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--count") != 0) return 0;
  std::ifstream maps("/proc/self/maps");
  std::set<std::string> libraries;
  for (std::string line; std::getline(maps, line);) {
    const auto slash = line.find('/');
    if (slash != std::string::npos && line.find(".so", slash) != std::string::npos) {
      libraries.insert(line.substr(slash));
    }
  }
  std::printf("%zu\n", libraries.size());
  return 0;
}

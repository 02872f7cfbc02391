#include "backend/sdk/ConsoleLogger.h"

#include <iostream>

namespace Tarvo::TarvoApiClient {

// One insertion per line, so lines of several threads do not interleave.
void ConsoleLogger::Log(const std::string& message) { std::cout << message + "\n" << std::flush; }

void ConsoleLogger::LogWarning(const std::string& message) {
  std::cout << "WARNING: " + message + "\n" << std::flush;
}

void ConsoleLogger::LogError(const std::string& message) {
  std::cerr << "ERROR: " + message + "\n" << std::flush;
}

}  // namespace Tarvo::TarvoApiClient

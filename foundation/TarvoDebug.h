// TarvoDebug is the game's logging facade, called at its catch sites and progress points. Every
// member does nothing: nothing is written anywhere. Stateless; any thread may call it.
#pragma once

#include <exception>
#include <string_view>

namespace Tarvo::TarvoLibs::Utils {

class TarvoDebug {
 public:
  template <class... Context>
  static void Log(std::string_view, const Context&...) {}
  template <class... Context>
  static void LogError(std::string_view, const Context&...) {}
  template <class... Args>
  static void LogFormat(std::string_view, const Args&...) {}
  template <class... Context>
  static void LogWarning(std::string_view, const Context&...) {}
  template <class... Args>
  static void LogWarningFormat(const Args&...) {}
  template <class... Context>
  static void LogException(const std::exception&, const Context&...) {}
};

}  // namespace Tarvo::TarvoLibs::Utils

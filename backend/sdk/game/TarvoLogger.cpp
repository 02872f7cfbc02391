/*
 * Passes each message straight to the engine log at the matching level, adding no prefix and
 * keeping nothing.
 */
#include "backend/sdk/game/TarvoLogger.h"

#include "engine/Log.h"

namespace game {

void TarvoLogger::Log(const std::string& message) { engine::Log::Info(message); }

void TarvoLogger::LogWarning(const std::string& message) { engine::Log::Warning(message); }

void TarvoLogger::LogError(const std::string& message) { engine::Log::Error(message); }

}  // namespace game

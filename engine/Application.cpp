/*
 * Forwards the game's questions and requests to the running engine. The string getters return
 * references into that engine's facts, so a reference must not be kept beyond the engine, and
 * without one each call throws std::logic_error.
 */
#include "engine/Application.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {
ApplicationFacts& Facts() { return Engine::Current().Facts(); }
}  // namespace

const std::string& Application::DataPath() { return Facts().dataPath; }
const std::string& Application::Version() { return Facts().version; }
const std::string& Application::Identifier() { return Facts().identifier; }
const std::string& Application::SystemLanguage() { return Facts().systemLanguage; }
Reachability Application::InternetReachability() { return Facts().reachability; }
void Application::SetInternetReachability(Reachability reachability) {
  Facts().reachability = reachability;
}
const std::string& Application::DeviceModel() { return Facts().deviceModel; }
const std::string& Application::OperatingSystem() { return Facts().operatingSystem; }

void Application::OpenUrl(const std::string& url) {
  // Recorded before the opener runs, so the URL is listed even if the opener throws.
  Engine::Current().OpenedUrls().push_back(url);
  Log::Info("Open URL: " + url);
  if (Facts().urlOpener) Facts().urlOpener(url);
}

const std::vector<std::string>& Application::OpenedUrls() { return Engine::Current().OpenedUrls(); }

// Outside a frame and outside callbacks the whole shutdown runs inside this call, so scene objects
// are already destroyed when it returns.
void Application::Quit() { Engine::Current().RequestQuit(); }

bool Application::IsQuitting() { return Engine::Current().QuitRequested(); }

}  // namespace engine

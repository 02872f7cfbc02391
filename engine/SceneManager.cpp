/*
 * Keeps the scene list and at most one pending load, which ChangeScene carries out. Load only
 * records the request while a frame or callback is running, and otherwise drains it before
 * returning.
 */
#include "engine/SceneManager.h"

#include "engine/CallbackBoundary.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

void SceneManager::Register(std::string name, Builder build) {
  scenes_.push_back(Scene{std::move(name), std::move(build)});
}

bool SceneManager::Load(std::string_view name) {
  for (size_t i = 0; i < scenes_.size(); ++i) {
    if (scenes_[i].name == name) return Load(i);
  }
  Log::Error("Scene '" + std::string(name) + "' is not registered.");
  return false;
}

bool SceneManager::Load(size_t buildIndex) {
  if (buildIndex >= scenes_.size()) {
    Log::Error("No scene with build index " + std::to_string(buildIndex) + ".");
    return false;
  }
  // A later call replaces a request not yet taken, so the last one wins.
  request_ = buildIndex;
  // The loop also serves a request made while ChangeScene runs.
  if (!engine_.InFrame() && !InCallback()) {
    while (auto request = TakeRequest()) engine_.ChangeScene(*request);
  }
  return true;
}

std::optional<size_t> SceneManager::TakeRequest() { return std::exchange(request_, std::nullopt); }

void SceneManager::Loaded(size_t index) {
  activeName_ = scenes_[index].name;
  activeIndex_ = static_cast<int>(index);
}

std::vector<std::function<void()>>& SceneManager::FirstLoadHooks() {
  // Created on first use, so static initialisers in other files can add hooks.
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

void SceneManager::AddFirstLoadHook(std::function<void()> hook) {
  FirstLoadHooks().push_back(std::move(hook));
}

}  // namespace engine

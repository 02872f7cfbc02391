// SceneManager keeps the engine's scenes: each registered by name with a builder that creates its
// objects, and numbered by registration order (the build index). Loading a scene destroys every
// root object not marked to survive scene changes, then builds the new scene; it happens at the
// end of the current frame, or at once when called between frames. Hooks added with
// AddFirstLoadHook run once per engine, after its first scene has loaded.
// Main thread only; owned by the Engine.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

class SceneManager {
 public:
  using Builder = std::function<void()>;
  explicit SceneManager(Engine& engine) : engine_(engine) {}

  void Register(std::string name, Builder build);
  size_t Count() const { return scenes_.size(); }
  // False (logged) for an unknown scene.
  bool Load(std::string_view name);
  bool Load(size_t buildIndex);

  // The loaded scene; empty and -1 before the first load.
  const std::string& ActiveName() const { return activeName_; }
  int ActiveIndex() const { return activeIndex_; }

  // Process-wide; any thread before the engine starts, the main thread after.
  static void AddFirstLoadHook(std::function<void()> hook);

 private:
  friend class Engine;
  struct Scene {
    std::string name;
    Builder build;
  };
  // The engine carries out a pending load.
  std::optional<size_t> TakeRequest();
  void Loaded(size_t index);
  static std::vector<std::function<void()>>& FirstLoadHooks();

  Engine& engine_;
  std::vector<Scene> scenes_;
  std::optional<size_t> request_;
  std::string activeName_;
  int activeIndex_ = -1;
};

}  // namespace engine

#include "engine/ui/UiSystem.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  engine_.AddSystem(FramePhase::Render, *this);
}

UiSystem::~UiSystem() { engine_.RemoveSystem(*this); }

UiSystem& UiSystem::Current() { return Engine::Current().Extension<UiSystem>(); }

const Sprite& UiSystem::LoadSprite(std::string_view path) {
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  Sprite sprite;
  sprite.name = std::string(path);
  std::string file;
  std::string bytes =
      path.empty() ? ""
                   : engine_.GetResources().LoadBytes("Sprites/" + sprite.name, {".png"}, &file);
  if (!file.empty() && Sprite::PngSize(bytes, sprite.size)) {
    sprite.file = file;
    sprite.pivot = sprite.size * 0.5f;
  } else if (!file.empty()) {
    Log::Error("The sprite " + file + " is no PNG picture.");
  }
  return sprites_.emplace(sprite.name, std::move(sprite)).first->second;
}

void UiSystem::Layout() {
  for (LayoutGroup* group : engine_.FindAll<LayoutGroup>(false)) {
    if (group->Enabled()) group->Arrange();
  }
}

}  // namespace engine

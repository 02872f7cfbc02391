#include "engine/ui/UiSystem.h"

#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {
namespace {

uint32_t BigEndian(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// The width and height in a PNG's header; false when the file is no PNG.
bool PngSize(const std::string& bytes, Vec2& size) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0) {
    return false;
  }
  size = {static_cast<float>(BigEndian(bytes, 16)), static_cast<float>(BigEndian(bytes, 20))};
  return true;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  engine_.AddSystem(FramePhase::Render, *this);
}

UiSystem::~UiSystem() { engine_.RemoveSystem(*this); }

UiSystem& UiSystem::Current() { return Engine::Current().Extension<UiSystem>(); }

const Sprite& UiSystem::LoadSprite(std::string_view path) {
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  Sprite sprite;
  sprite.name = std::string(path);
  if (!path.empty()) {
    std::string file = engine_.GetResources().Locate("Sprites/" + sprite.name, {".png"});
    try {
      if (!file.empty() && PngSize(engine_.Files().ReadFile(file), sprite.size)) {
        sprite.file = file;
        sprite.pivot = sprite.size * 0.5f;
      } else if (!file.empty()) {
        Log::Error("The sprite " + file + " is no PNG picture.");
      }
    } catch (const FileError& e) {
      Log::Error(std::string("The sprite could not be read: ") + e.what());
    }
  }
  return sprites_.emplace(sprite.name, std::move(sprite)).first->second;
}

void UiSystem::Layout() {
  for (LayoutGroup* group : engine_.FindAll<LayoutGroup>(false)) {
    if (group->Enabled()) group->Arrange();
  }
}

}  // namespace engine

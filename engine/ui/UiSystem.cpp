#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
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
  // Only the size is needed here: the window reads the picture itself when it draws it.
  std::string file;
  size_t size = 0;
  const std::string head =
      path.empty() ? ""
                   : engine_.GetResources().LoadHead("Sprites/" + sprite.name, ".png",
                                                     Sprite::kPngHeaderBytes, file, size);
  if (!file.empty() && Sprite::PngSize(head, sprite.size)) {
    sprite.file = std::move(file);
    sprite.pivot = sprite.size * 0.5f;
  } else if (!file.empty()) {
    Log::Error("The sprite " + file + " is no PNG picture.");
  }
  return sprites_.emplace(sprite.name, std::move(sprite)).first->second;
}

void UiSystem::ReadSpritesAhead() {
  // The sprites are used as they come: nothing waits for the reading.
  engine_.GetResources().ReadHeadsAhead("Sprites", Sprite::kPngHeaderBytes);
}

void UiSystem::SignIn(LayoutGroup& group) {
  if (std::find(layoutGroups_.begin(), layoutGroups_.end(), &group) == layoutGroups_.end()) {
    layoutGroups_.push_back(&group);
  }
}

void UiSystem::SignOut(LayoutGroup& group) { std::erase(layoutGroups_, &group); }

void UiSystem::Layout() {
  // The order a walk of the tree meets them in: by place in the tree (parents first), and on one
  // object in the order of its components. The places' lists are kept from pass to pass, so a
  // pass allocates nothing once the groups have been seen.
  size_t used = 0;
  for (LayoutGroup* group : layoutGroups_) {
    SceneObject* owner = &group->Owner();
    const bool known = std::any_of(owners_.begin(), owners_.begin() + used,
                                   [owner](const auto& entry) { return entry.second == owner; });
    if (known) continue;
    if (used == owners_.size()) owners_.emplace_back();
    auto& [place, at] = owners_[used++];
    place.clear();
    for (SceneObject* up = owner; up; up = up->Parent()) place.push_back(up->SiblingIndex());
    std::reverse(place.begin(), place.end());
    at = owner;
  }
  std::sort(owners_.begin(), owners_.begin() + used);
  for (size_t i = 0; i < used; ++i) {
    SceneObject& owner = *owners_[i].second;
    for (size_t c = 0; c < owner.ComponentCount(); ++c) {
      auto* group = SceneObject::As<LayoutGroup>(owner.ComponentAt(c));
      if (group && group->Enabled()) group->Arrange();
    }
  }
}

}  // namespace engine

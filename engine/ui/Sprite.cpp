#include "engine/ui/Sprite.h"

#include "engine/ui/UiSystem.h"

namespace engine {

Sprite Sprite::Load(std::string_view path) { return UiSystem::Current().LoadSprite(path); }

}  // namespace engine

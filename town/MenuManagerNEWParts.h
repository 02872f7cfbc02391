// What the two files of MenuManagerNEW share: the fade timings of the menu buttons, the popup
// layer, the background music switch and the menu buttons' fades. Defined in MenuManagerNEW.cpp;
// main thread only, no state of its own.
#pragma once

#include <functional>

#include "engine/Ref.h"
#include "foundation/AudioManager.h"

namespace engine {
class Button;
class Image;
class SceneObject;
}  // namespace engine

namespace game::menu_parts {

inline constexpr double kFadeOutSeconds = 0.7;
inline constexpr double kFadeInSeconds = 0.5;
inline constexpr double kFadeInDelay = 0.7;

// The object popups of the menu open under: the popup queue's result layer, or none.
engine::SceneObject* PopupLayer();

void ChangeMusic(Tarvo::TarvoLibs::Utils::AudioManager::BgMusicTypes music);

// A menu button goes: not interactable, its image fades out, then its object is deactivated.
void HideButton(engine::Image* image, const engine::Ref<engine::Button>& button);

// A menu button comes: activated, its image fades in after a wait, then it is interactable and
// `then` runs.
void ShowButton(engine::Image* image, const engine::Ref<engine::Button>& button,
                std::function<void()> then);

}  // namespace game::menu_parts

// The remove-ads and sale offers of the town menu. So far it holds the menu's remove-ads offer
// button, which the data manager hides when ads become removed; the sale window and its popups
// come with the offer work. A single-instance behaviour of the town scene; main thread only.
#pragma once

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "foundation/SingletonBehaviour.h"

namespace game {

class PopupAddRemoveController
    : public Tarvo::TarvoLibs::Utils::SingletonBehaviour<PopupAddRemoveController> {
 public:
  // Set in the scene.
  engine::Ref<engine::SceneObject> offerButtonRemoveAds;
};

}  // namespace game

/*
 * Ties a toggle to the stored do-not-sell choice: the toggle starts from it, and each change it
 * reports is stored and drawn.
 */
#include "services/consent/CustomGdprSwitchToggle.h"

#include "engine/SceneObject.h"
#include "services/consent/TarvoGdprManager.h"

namespace VadavAzavov::TarvoLibs::GDPR {

void CustomGdprSwitchToggle::Awake() {
  _toggle = engine::Ref<engine::Toggle>(Owner().GetComponent<engine::Toggle>());
  engine::Ref<CustomGdprSwitchToggle> self(this);
  _toggle->AddListener([self](bool isOn) {
    if (self) self->OnSwitch(isOn);
  });
  // Read before SetIsOn, because a listener run by that call already places the knob from this
  // value: designed at (20, 0), it goes to (-20, 0) when on.
  _handlePosition = handle->AnchoredPosition();
  _toggle->SetIsOn(TarvoGdprManager::IsDoNotSell());
}

void CustomGdprSwitchToggle::OnSwitch(bool isOn) {
  TarvoGdprManager::SetIsDoNotSell(isOn);
  backgroundImage->SetSprite(isOn ? onBackground : offBackground);
  handle->SetAnchoredPosition(isOn ? engine::Vec2{-_handlePosition.x, -_handlePosition.y}
                                   : _handlePosition);
}

}  // namespace VadavAzavov::TarvoLibs::GDPR

/*
 * Hides the privacy button when no privacy option applies and otherwise opens the one that does.
 * The type is asked for at the notice and again on each click, so a click follows the consent
 * status of that moment.
 */
#include "services/consent/PrivacySettingsButton.h"

#include "engine/Application.h"
#include "engine/SceneObject.h"
#include "services/consent/GdprTexts.h"
#include "services/consent/TarvoGdprManager.h"

namespace VadavAzavov::TarvoLibs::GDPR {

void PrivacySettingsButton::Awake() {
  _showConsentButton = engine::Ref<engine::Button>(Owner().GetComponent<engine::Button>());
  _buttonText = engine::Ref<engine::Label>(Owner().GetComponentInChildren<engine::Label>(true));
  engine::Ref<PrivacySettingsButton> self(this);
  _showConsentButton->AddListener([self] {
    if (self) self->OnClick();
  });
  // If the notice has already been given, this callback runs inside the call and may hide the
  // button before Awake ends. Otherwise it waits in a static list that can outlive the button,
  // hence the test of self.
  TarvoGdprManager::Instance().SubscribeOnInitialize([self] {
    if (self && TarvoGdprManager::GdprType() == TarvoGdprType::None) {
      self->Owner().SetActive(false);
    }
  });
  if (autoLocalization && _buttonText) {
    _buttonText->SetText(
        std::string(GdprTexts::PrivacyButtonCaption(engine::Application::SystemLanguage())));
  }
}

void PrivacySettingsButton::OnClick() {
  switch (TarvoGdprManager::GdprType()) {
    case TarvoGdprType::Default:
      TarvoGdprManager::ShowPrivacyOptionsForm();
      break;
    case TarvoGdprType::Custom:
      TarvoGdprManager::OpenCustomGdpr();
      break;
    case TarvoGdprType::None:
      break;
  }
}

}  // namespace VadavAzavov::TarvoLibs::GDPR

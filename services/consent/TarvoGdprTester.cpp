/*
 * Connects a developer panel's buttons to the consent reset and to a settings tab.
 */
#include "services/consent/TarvoGdprTester.h"

#include "platform/consent/ConsentSdk.h"

namespace VadavAzavov::TarvoLibs::GDPR {

void TarvoGdprTester::Awake() {
  resetConsentButton->AddListener([] { platform::consent::ConsentSdk::ResetConsent(); });
  // The listeners copy this Ref instead of holding the tester, so they depend only on the tab.
  engine::Ref<engine::SceneObject> tab = settingsTab;
  openSettingsButton->AddListener([tab] {
    if (tab) tab->SetActive(true);
  });
  closeSettingsButton->AddListener([tab] {
    if (tab) tab->SetActive(false);
  });
}

}  // namespace VadavAzavov::TarvoLibs::GDPR

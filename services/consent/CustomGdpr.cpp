/*
 * Writes the panel's four texts in the player's language each time it opens, before showing it,
 * and hides it on accept; no consent choice passes through this code.
 */
#include "services/consent/CustomGdpr.h"

#include "engine/Application.h"
#include "engine/SceneObject.h"
#include "services/consent/GdprTexts.h"

namespace VadavAzavov::TarvoLibs::GDPR {

void CustomGdpr::Awake() {
  // The listener keeps a Ref that it can test, since a click may come after the panel is gone.
  engine::Ref<CustomGdpr> self(this);
  acceptButton->AddListener([self] {
    if (self) self->Close();
  });
}

void CustomGdpr::Open() {
  const GdprTexts& texts = GdprTexts::For(engine::Application::SystemLanguage());
  headerText->SetText(std::string(texts.heading));
  descriptionText->SetText(texts.Description("#E54C5D"));
  acceptText->SetText(std::string(texts.accept));
  consentText->SetText(std::string(texts.consent));
  Owner().SetActive(true);
}

void CustomGdpr::Close() { Owner().SetActive(false); }

}  // namespace VadavAzavov::TarvoLibs::GDPR

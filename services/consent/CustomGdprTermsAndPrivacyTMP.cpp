/*
 * Looks up the link under a tap and opens its identifier as an address.
 */
#include "services/consent/CustomGdprTermsAndPrivacyTMP.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace VadavAzavov::TarvoLibs::GDPR {

void CustomGdprTermsAndPrivacyTMP::Awake() {
  _tmp = engine::Ref<engine::Label>(Owner().GetComponent<engine::Label>());
}

void CustomGdprTermsAndPrivacyTMP::OnTap() {
  const auto point = engine::Engine::Current().GetInput().TapPosition();
  // With no tap position or no label there is nothing to look up, so the tap is dropped.
  if (!point || !_tmp) return;
  const std::string link = _tmp->LinkAt(*point);
  if (!link.empty()) engine::Application::OpenUrl(link);
}

}  // namespace VadavAzavov::TarvoLibs::GDPR

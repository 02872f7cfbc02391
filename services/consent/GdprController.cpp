/*
 * Lets a player who has passed the region screen straight on, and otherwise creates the screen and
 * starts its region routine.
 */
#include "services/consent/GdprController.h"

#include "engine/Prefs.h"
#include "engine/document/Template.h"
#include "foundation/CoroutineManagerExtensions.h"
#include "services/consent/GdprScript.h"

namespace VadavAzavov::TarvoLibs::GDPR {

void GdprController::ControlAndShowGdprPanel(std::function<void()> OnContinueClicked) {
  if (engine::Prefs::GetInt(KEY_GDPR_CONTROL, 0) != 0) {
    if (OnContinueClicked) OnContinueClicked();
    return;
  }
  GdprScript& screen = engine::Template<GdprScript>("Gdpr").Instantiate(nullptr);
  // Added before the routine starts, because its first step may already pass the screen and call
  // the handlers.
  if (OnContinueClicked) screen.OnAcceptAndContinueClicked.Add(std::move(OnContinueClicked));
  Tarvo::TarvoLibs::Utils::CoroutineManagerExtensions::StartCoroutine(screen.ShowGdprPanel());
}

}  // namespace VadavAzavov::TarvoLibs::GDPR

#include "services/AdController.h"

namespace game {

// The banner lives in the ad-mediation wrapper, which does not exist yet: there is no banner to
// hide until it does.
void AdController::BannerHide() {}

}  // namespace game

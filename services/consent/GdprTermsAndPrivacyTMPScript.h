// GdprTermsAndPrivacyTMPScript opens the links of the region consent screen's description, as
// the custom panel's link label does: a tap on a link's words opens its page. A behaviour on the
// label; main thread only.
#pragma once

#include "services/consent/CustomGdprTermsAndPrivacyTMP.h"

namespace VadavAzavov::TarvoLibs::GDPR {

class GdprTermsAndPrivacyTMPScript : public CustomGdprTermsAndPrivacyTMP {};

}  // namespace VadavAzavov::TarvoLibs::GDPR

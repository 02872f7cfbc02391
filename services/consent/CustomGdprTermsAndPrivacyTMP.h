// CustomGdprTermsAndPrivacyTMP opens the links of a rich-text label: a tap on a link's words asks
// the platform to open the link's identifier as a web address; a tap beside the links does
// nothing. A behaviour on the label, which takes the label's taps; main thread only.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/TapHandler.h"
#include "engine/ui/Label.h"

namespace VadavAzavov::TarvoLibs::GDPR {

class CustomGdprTermsAndPrivacyTMP : public engine::Behaviour, public engine::TapHandler {
 public:
  bool CatchesTaps() const override { return IsActiveAndEnabled(); }
  bool ActsOnTap() const override { return true; }
  void OnTap() override;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Label> _tmp;
};

}  // namespace VadavAzavov::TarvoLibs::GDPR

/*
 * Forwards a text to each label that is set, or to none.
 */
#include "services/shop/IAPPriceLabel.h"

namespace game {

void IAPPriceLabel::SetText(const std::string& value) {
  if (tmpText) tmpText->SetText(value);
  if (legacyText) legacyText->SetText(value);
}

}  // namespace game

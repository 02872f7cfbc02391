/*
 * Writes the booster prices into the labels while the popup is hidden, then opens it and passes
 * the callback on at closing. Prices are read once in Init, and all five labels must be set, since
 * they are dereferenced directly.
 */
#include "town/PopupHowTo.h"

#include <string>

#include "story/content/MyConstants.h"

namespace game {
namespace {

// A price of 30 is shown as x30.
void SetPrice(engine::Label& label, int gems) {
  // Appended, not concatenated: g++ 12 warns falsely on "x" + std::to_string(...).
  std::string text = "x";
  text += std::to_string(gems);
  label.SetText(text);
}

}  // namespace

IGameplayPopup& PopupHowTo::Init() {
  Owner().SetActive(false);
  SetPrice(*textGemAmountRefresh, MyConstants::BOOSTERREFRESH);
  SetPrice(*textGemAmountDiscard, MyConstants::BOOSTERDISCARDCHOICES);
  SetPrice(*textGemAmountHealthPotion, MyConstants::BOOSTERHEALTHPOTION);
  SetPrice(*textGemAmountSkill, MyConstants::BOOSTERSKILL);
  SetPrice(*textGemAmountAddTurn, MyConstants::BOOSTERADDEXTRATURNS);
  return *this;
}

IGameplayPopup& PopupHowTo::Show(OnClosed onClosed) {
  onClosed_ = std::move(onClosed);
  OpenAndScaleIn(*panel);
  PlayShowSound(0.1f);
  return *this;
}

void PopupHowTo::Close() { DestroyAndNotify(onClosed_); }

}  // namespace game

/*
 * Shows what a booster costs and carries its free count to and from the data manager. Price,
 * FreeCount and SetFreeCount each switch on boosterType, so a new type needs a case in all three.
 * SetIcons turns price, free count and gem balance into the badge, the gem icon or the ad icon;
 * Start runs it once and subscribes it to changes of the free counts until OnDestroy. Nothing here
 * listens to the gem balance, so SetIcons has to be called when that changes.
 */
#include "story/gameplay/BoosterButton.h"

#include <string>

#include "story/content/MyConstants.h"
#include "story/data/DataManagerNEW.h"

namespace game {

void BoosterButton::Awake() {
  if (textskillBoosterStat) {
    // ReplaceSkillStatText returns the text to this position, so it has to be read before the text
    // is first moved.
    defaultPositionOFBoosterSkillStat =
        textskillBoosterStat->Owner().GetTransform().LocalPosition();
  }
}

void BoosterButton::Start() {
  SetIcons();
  // The handler holds a Ref and tests it, so a call that comes after the button is gone does
  // nothing.
  engine::Ref<BoosterButton> self(this);
  freeBoosterSubscription_ = DataManagerNEW::OnFreeBoosterChanged.Add([self] {
    if (self) self->SetIcons();
  });
}

void BoosterButton::OnDestroy() {
  DataManagerNEW::OnFreeBoosterChanged.Remove(freeBoosterSubscription_);
}

int BoosterButton::Price() const {
  switch (boosterType) {
    case BoosterType::RefreshChoices:
      return MyConstants::BOOSTERREFRESH;
    case BoosterType::DiscardChoices:
      return MyConstants::BOOSTERDISCARDCHOICES;
    case BoosterType::HealthPotion:
      return MyConstants::BOOSTERHEALTHPOTION;
    case BoosterType::Skill:
      return MyConstants::BOOSTERSKILL;
    case BoosterType::AddTurn:
      return MyConstants::BOOSTERADDEXTRATURNS;
  }
  // Reached only with a value outside the enum, which then costs 0.
  return 0;
}

int BoosterButton::FreeCount() const {
  switch (boosterType) {
    case BoosterType::RefreshChoices:
      return DataManagerNEW::FreeBoosterRefresh();
    case BoosterType::DiscardChoices:
      return DataManagerNEW::FreeBoosterDiscard();
    case BoosterType::HealthPotion:
      return DataManagerNEW::FreeBoosterHealthPotion();
    case BoosterType::Skill:
      return DataManagerNEW::FreeBoosterSkill();
    case BoosterType::AddTurn:
      return DataManagerNEW::FreeBoosterAddTurn();
  }
  return 0;
}

void BoosterButton::SetFreeCount(int count) const {
  switch (boosterType) {
    case BoosterType::RefreshChoices:
      return DataManagerNEW::SetFreeBoosterRefresh(count);
    case BoosterType::DiscardChoices:
      return DataManagerNEW::SetFreeBoosterDiscard(count);
    case BoosterType::HealthPotion:
      return DataManagerNEW::SetFreeBoosterHealthPotion(count);
    case BoosterType::Skill:
      return DataManagerNEW::SetFreeBoosterSkill(count);
    case BoosterType::AddTurn:
      return DataManagerNEW::SetFreeBoosterAddTurn(count);
  }
}

void BoosterButton::SetIcons() {
  const int free = FreeCount();
  const int price = Price();
  // The price stays true beside the badge too, and after the last free use.
  textGemAmount->SetText(std::string("x").append(std::to_string(price)));
  if (free > 0) {
    freeBoosterBG->SetActive(true);
    textFreeBooster->SetText(std::to_string(free));
    iconAd->SetActive(false);
    iconGem->SetActive(false);
    return;
  }
  freeBoosterBG->SetActive(false);
  // Strictly less: at a price of 50, a balance of 50 shows the gem and 49 the ad.
  const bool byAd = DataManagerNEW::Diamonds() < price;
  iconAd->SetActive(byAd);
  iconGem->SetActive(!byAd);
}

void BoosterButton::ShowBoosterButton() { button->SetInteractable(true); }

void BoosterButton::ReplaceSkillStatText() {
  if (!textskillBoosterStat) return;
  engine::Transform& t = textskillBoosterStat->Owner().GetTransform();
  t.SetLocalPosition(defaultPositionOFBoosterSkillStat);
  t.SetLocalScale(engine::Vec3::One());
}

}  // namespace game

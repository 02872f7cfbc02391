/*
 * Lets the player try looks on a town object in place, then keep or undo the choice. Init records
 * the object's sprites and the highlight's parent, place and active state before changing them,
 * then selects a starting look; Show must follow to open the popup. Each selection changes the
 * object on screen at once, while OK is what records the player's choice and cancel puts the
 * recorded sprites back. Both close through CloseDefaultActions, which returns the highlight to
 * its place and runs the callback given to Show.
 */
#include "town/PopupTownObjectSelectionPanel.h"

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "foundation/WaitAndDoUtil.h"
#include "story/content/MyConstants.h"
#include "story/data/DataManagerNEW.h"
#include "town/MenuManagerNEW.h"
#include "town/TownObject.h"

namespace game {
namespace {

// Zero-based, so this is the second look in the list.
constexpr int kFirstUnlockLook = 1;
constexpr float kSelectedScale = 1.1f;

void SetScale(engine::SceneObject& o, float scale) {
  o.GetTransform().SetLocalScale({scale, scale, 1});
}

}  // namespace

IGameplayPopup& PopupTownObjectSelectionPanel::Init(TownObject& object, bool isBought) {
  townObject = engine::Ref<TownObject>(&object);
  isBought_ = isBought;
  transformHighlight = object.goImageHighlight;
  imageHighlight = engine::Ref<engine::Image>(
      transformHighlight ? transformHighlight->GetComponent<engine::Image>() : nullptr);
  imageActive = object.imageActive;
  buttonActive = engine::Ref<engine::Button>(object.GoImageActiveButton());

  oldSpriteActive = imageActive->GetSprite();
  oldExtraSpriteActive.clear();
  for (const auto& extra : object.ImageActiveExtras()) {
    oldExtraSpriteActive.push_back(extra->GetSprite());
  }

  if (imageHighlight) imageHighlight->SetEnabled(true);
  imageActive->Owner().SetActive(true);
  if (buttonActive) buttonActive->SetInteractable(false);
  if (transformHighlight) {
    // Read before the calls below, which change the active state, the parent and the place among
    // siblings.
    statuActivate = transformHighlight->ActiveSelf();
    siblingIndex = static_cast<int>(transformHighlight->SiblingIndex());
    parentFront = engine::Ref<engine::SceneObject>(transformHighlight->Parent());
    transformHighlight->SetActive(true);
    transformHighlight->SetParent(bgTransform.Get(), true);
    transformHighlight->SetAsFirstSibling();
  }

  const auto& looks =
      MenuManagerNEW::instance()->townObjectSprites.at(static_cast<size_t>(object.objectIndex));
  for (size_t i = 0; i < imageFurnitures.size(); ++i) {
    // A look without its own chooser picture shows the sprite from imageList; at() throws when
    // that has no entry either.
    const bool chooserPicture =
        i < looks.imageSelectionList.size() && !looks.imageSelectionList[i].IsNone();
    imageFurnitures[i]->SetSprite(chooserPicture ? looks.imageSelectionList[i]
                                                 : looks.imageList.at(i));
  }

  if (isBought) {
    const int stored = object.IndexBoughtedObject();
    // With stored look 2 of three, panel 2 gets the tick and panels 0 and 1 get the gem.
    for (size_t i = 0; i < pricePanels.size(); ++i) {
      const bool current = static_cast<int>(i) == stored;
      pricePanels[i]->SetActive(true);
      ticks.at(i)->SetActive(current);
      gems.at(i)->SetActive(!current);
    }
    ButtonSelection_Clicked(stored);
  } else {
    for (size_t i = 0; i < selections.size(); ++i) {
      pricePanels.at(i)->SetActive(false);
      selectedFrames.at(i)->SetActive(false);
      SetScale(*selections[i], 1);
    }
    ButtonSelection_Clicked(kFirstUnlockLook);
    // Recorded before the player confirms, so the object holds look 1 unless OK stores another.
    object.SetIndexBoughtedObject(kFirstUnlockLook);
    MenuManagerNEW::instance()->SetVisibilityOfButtonDecoration(
        MenuManagerNEW::MakeControl::MustMakeControl);
  }
  Owner().SetActive(false);
  return *this;
}

IGameplayPopup& PopupTownObjectSelectionPanel::Show(OnClosed onClosed) {
  onClosed_ = std::move(onClosed);
  OpenAndScaleIn(*panel);
  PlayShowSound(0.1f);
  return *this;
}

void PopupTownObjectSelectionPanel::ShowSprites(const engine::Sprite& main,
                                                const std::vector<engine::Sprite>& extras) {
  imageActive->SetSprite(main);
  const auto& images = townObject->ImageActiveExtras();
  // The shorter list sets the limit; images beyond it keep their sprites.
  for (size_t i = 0; i < images.size() && i < extras.size(); ++i) images[i]->SetSprite(extras[i]);
}

void PopupTownObjectSelectionPanel::ButtonSelection_Clicked(int selectionIndex) {
  // Each click makes a new smoke object, removed after 2 seconds; the check covers one that has
  // already gone by then.
  engine::Ref<engine::SceneObject> smoke(
      &townObject->animatorSmoke.Instantiate(&imageActive->Owner()));
  Tarvo::TarvoLibs::Utils::WaitAndDoUtil::WaitAndDoRealtimeHb(this, 2, [smoke] {
    if (smoke) engine::Destroy(*smoke);
  });
  selectedSelection = selectionIndex;
  townObject->ShowLook(selectionIndex);
  // selectedFrames needs an entry for each selection, or at() throws. With index 1 of three, the
  // scales become 1, 1.1 and 1.
  for (size_t i = 0; i < selections.size(); ++i) {
    const bool selected = static_cast<int>(i) == selectionIndex;
    selectedFrames.at(i)->SetActive(selected);
    SetScale(*selections[i], selected ? kSelectedScale : 1);
  }
}

void PopupTownObjectSelectionPanel::ButtonOk_Clicked() {
  if (isBought_) {
    if (townObject->IndexBoughtedObject() != selectedSelection) {
      // Tested before anything changes. A balance equal to the price passes: 10 gems at a price of
      // 10 leave 0.
      if (DataManagerNEW::Diamonds() < MyConstants::TOWNOBJECTGEMREBUY) return;
      DataManagerNEW::SetDiamonds(DataManagerNEW::Diamonds() - MyConstants::TOWNOBJECTGEMREBUY);
      townObject->SetIndexBoughtedObject(selectedSelection);
    }
  } else {
    // The first look is free, whichever it is: this view shows no prices.
    townObject->SetIndexBoughtedObject(selectedSelection);
  }
  CloseDefaultActions(true);
}

void PopupTownObjectSelectionPanel::ButtonCancel_Clicked() {
  ShowSprites(oldSpriteActive, oldExtraSpriteActive);
  selectedSelection = -1;
  CloseDefaultActions(true);
}

void PopupTownObjectSelectionPanel::CloseDefaultActions(bool isOncloseInvoke) {
  // A further close request after the end stops here, so the highlight is not moved again and the
  // callback is not run twice.
  if (HasEnded()) return;
  if (transformHighlight) {
    if (parentFront) transformHighlight->SetParent(parentFront.Get(), true);
    // The index counts within the original parent, so it is set after the move back.
    if (siblingIndex >= 0) transformHighlight->SetSiblingIndex(static_cast<size_t>(siblingIndex));
    transformHighlight->SetActive(statuActivate);
  }
  if (imageHighlight) imageHighlight->SetEnabled(false);
  if (buttonActive) buttonActive->SetInteractable(true);
  // Reached from OK and cancel alike; the stored key limits it to the first closing for object 0.
  if (townObject && townObject->objectIndex == 0 &&
      !engine::Prefs::HasKey("ShownFirstFurnAndAfterFrame")) {
    engine::Prefs::SetInt("ShownFirstFurnAndAfterFrame", 1);
    engine::Prefs::Save();
    if (MenuManagerNEW* menu = MenuManagerNEW::instance()) {
      menu->ChangeActivityOfDisablePanel(true);
      menu->AnimateLastOrNextFrame(0.4f);
    }
  }
  if (!isOncloseInvoke) onClosed_ = nullptr;
  DestroyAndNotify(onClosed_);
}

}  // namespace game

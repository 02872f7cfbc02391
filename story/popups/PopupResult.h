// PopupResult shows the outcome of a picked choice (PopupResultWithIcons adds rows of icon
// values): the result's text, a coloured label per labelled attribute that changed, and an
// optional album photo. While it is open the changed stat bars stand in front of its dim, and
// 0.25 s per labelled change plus 0.5 s (real time, from its opening, also when it was closed
// sooner) after it opened the gameplay screen moves its bars and the amounts float up; closing it
// puts the bars back, asks for an interstitial and hands over to the popup queue. Main thread
// only; the engine owns the popup.
#pragma once

#include <boost/describe/class.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/SerializableDictionary.h"
#include "story/choices/ChoiceManager.h"
#include "story/popups/CloseablePopup.h"
#include "story/popups/IGameplayPopup.h"
#include "story/popups/PopupManager.h"

namespace game {

// Per attribute, a label that sits in a row object of its own.
class Attribute_Text_Dict
    : public Tarvo::TarvoLibs::Utils::SerializableDictionary<EditorUtil::Attribute,
                                                             engine::Ref<engine::Label>> {};

class PopupResult : public CloseablePopup, public IGameplayPopup {
 public:
  // A stat bar item brought in front, with its place before.
  class ItemsToFront {
   public:
    engine::Ref<engine::SceneObject> item;
    engine::Ref<engine::SceneObject> parent;
    engine::Vec2 position;
  };

  engine::Ref<engine::Label> textField;
  Attribute_Text_Dict statValueFields;
  engine::Color statColorRed{1, 0, 0, 1};
  engine::Color statColorGreen{0, 1, 0, 1};
  engine::Ref<engine::Button> button;
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<engine::SceneObject> progressbarParent;
  engine::Ref<engine::SceneObject> transformAlbum;
  engine::Ref<engine::Image> imageAlbum;
  engine::Ref<engine::SceneObject> placeHolderAlbumNewPosition;

  std::string audioName;
  std::vector<ItemsToFront> listStatsToFront;
  std::optional<ChoiceManager::SelectionResultData> resultData;
  int countOfChangedResult = 0;

  // Configures a fresh copy of the template, left inactive.
  IGameplayPopup& Init(const ChoiceManager::SelectionResultData& data,
                       const PopupManager::StatItemsToFront& dictStatItemsToFront);
  IGameplayPopup& Show(OnClosed onClosed) override;
  void OnDropped() override;
  void Close() override;

 protected:
  // The icon rows of the variant that has them.
  virtual void ShowIconRows() {}
  // The button moves aside for the album photo.
  virtual bool MovesButtonForAlbum() const { return true; }

 private:
  void ShowAlbum();
  void ShowChangeLabels();
  void BringStatsToFront(const PopupManager::StatItemsToFront& dictStatItemsToFront);
  // Puts every stat bar item still held back under its old parent.
  void GiveBackStats();
  // A bar item held by this popup passes to `taker` with its old place.
  void HandOver(const engine::SceneObject& item, ItemsToFront& taker);
  // The delay after which the changes reach the bars.
  float BarStepDelay() const;

  OnClosed onClosed_;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(PopupResult, (CloseablePopup, IGameplayPopup),
                       (textField, statValueFields, statColorRed, statColorGreen, button, panel,
                        progressbarParent, transformAlbum, imageAlbum, placeHolderAlbumNewPosition),
                       (), ())
};

}  // namespace game

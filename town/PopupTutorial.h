// PopupTutorial is a tutorial speech bubble: it types its text, brings chosen screen items in
// front of its background (and puts them back when it closes), can point at items with a pulsing
// hand, and closes through its own close button, the back key or one of the highlighted items'
// buttons — each of which first completes the text while it is still typing. The tutorial
// builder creates it for the popup queue. Main thread only; the engine owns the bubble.
#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "story/popups/CloseablePopup.h"
#include "story/popups/IGameplayPopup.h"
#include "town/TutorialHelper.h"

namespace game {

class PopupTutorial : public CloseablePopup, public IGameplayPopup {
 public:
  bool isPopupWillBounce = true;
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<engine::SceneObject> hand;
  engine::Ref<engine::Button> buttonSkipText;
  engine::Ref<engine::Button> defaultCloseButton;
  bool isButtonLastSbling = true;
  engine::Ref<engine::Label> tmpText;
  std::vector<engine::Ref<engine::SceneObject>> listItemsPositionsForHand;
  std::vector<engine::Ref<engine::SceneObject>> listItemsToFront;
  std::vector<engine::Ref<engine::Button>> listCloseButtons;
  std::vector<engine::Ref<engine::SceneObject>> parentsFront;
  std::vector<size_t> siblingIndexes;
  std::vector<bool> statuActivate;
  bool isTypeWriterCompleted = false;
  std::string tmpTextFirstValue;

  IGameplayPopup& Init(const TutorialHelper& tutorialHelper);
  IGameplayPopup& Show(OnClosed onClosed) override;
  // The back key.
  void Close() override;
  // The handler of every close button.
  void CloseTutorial();
  void SkipText();
  void EnableCloseButtons();

 private:
  void StartTyping();
  void CloseDefaultActions();
  engine::Routine MoveHand();

  OnClosed onClosed_;
  // The items brought to front, in the order of the three lists above.
  std::vector<engine::Ref<engine::SceneObject>> movedItems_;
  // The close listeners added by Show, by button.
  std::vector<std::pair<engine::Ref<engine::Button>, std::uint64_t>> closeListeners_;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(PopupTutorial, (CloseablePopup, IGameplayPopup),
                       (isPopupWillBounce, panel, hand, buttonSkipText, defaultCloseButton,
                        isButtonLastSbling, tmpText),
                       (), ())
};

}  // namespace game

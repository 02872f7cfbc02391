// FrameScript is one story frame of the town map, the framed picture of one house: it shows
// whether the house's story is locked, how many of its three tasks were ever done (stars),
// presents itself once when it opens (lock opening, colours, a pointing hand), and on a tap opens
// the story-start popup of its story or, once that was accepted, starts the story's life.
// A behaviour of the town map; main thread only. The engine owns it; its images belong to the
// scene, and the presentation's routine runs on the routine host.
#pragma once

#include <boost/describe/class.hpp>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

class FrameScript : public engine::Behaviour {
 public:
  // Set in the scene: the house index, 0 to 9.
  int frameIndex = -1;
  engine::Ref<engine::Button> buttonFrame;
  // Alpha 1 when the frame is in colour, 1/255 when it looks grey (locked).
  std::vector<engine::Ref<engine::Image>> grayableImages;
  // Three each; the empty stars are also where the star fly-in lands.
  std::vector<engine::Ref<engine::Image>> starsEmpty;
  std::vector<engine::Ref<engine::Image>> starsFull;
  engine::Ref<engine::SceneObject> hand;
  engine::Ref<engine::SceneObject> lockBG;
  engine::Ref<engine::Image> imageLock;
  engine::Ref<engine::Image> imageLockOpen;
  // Found open in this run; a frame that is not takes no taps. Never false again.
  bool isFrameUnlocked = false;

  engine::Button* ButtonFrame() const { return buttonFrame.Get(); }

  // Lock, colours, stars and, the first time the house is open, its presentation.
  void RefreshFrame();
  // Shows that many full stars and stores it as the stars shown on this frame.
  void SetStars(int completedTaskAmount);
  // The first-unlock presentation, after the map has slid to the frame.
  void ShowHand();
  void ButtonFrame_Clicked();
  void ChangeColor(bool makeColor);

  // Preference keys of a house's frame: the stars already shown on it, its presentation done,
  // its story-start popup accepted.
  static std::string StarsShownKey(int houseIndex);
  static std::string PresentedKey(int houseIndex);
  static std::string PopupAcceptedKey(int houseIndex);

 protected:
  void Start() override;

 private:
  // The life begins after the frame's bounce, with every input off meanwhile.
  void StartGamePlay();
  static engine::Routine OpenLock(engine::Ref<FrameScript> self);

  bool floating_ = false;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(FrameScript, (engine::Behaviour),
                       (frameIndex, buttonFrame, grayableImages, starsEmpty, starsFull, hand,
                        lockBG, imageLock, imageLockOpen),
                       (), ())
};

}  // namespace game

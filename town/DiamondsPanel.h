// DiamondsPanel is the gem counter: the gem balance, refreshed on every change of the data
// manager's gems — 5 s of real time later while a gem fly-in runs (animPlaying, process-wide) —
// faded in and out by the navigation, and a button that opens the shop. Every change also
// refreshes the gameplay screen's booster icons. Main thread only; the engine owns it, its parts
// belong to the scene.
#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace game {

class DiamondsPanel : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Image> gemImage;
  engine::Ref<engine::Label> diamondsValueField;

  // True while a gem fly-in runs: set when one is asked for or just before gems are added with
  // one, cleared when the last running gem fly-in ends.
  static inline bool animPlaying = false;

  // Held by a gem fly-in routine while it runs: the flag stays set while any runs, and a routine
  // stopped midway lets go of it too. Release ends the hold early.
  class FlyInHold {
   public:
    FlyInHold();
    ~FlyInHold();
    FlyInHold(const FlyInHold&) = delete;
    FlyInHold& operator=(const FlyInHold&) = delete;
    void Release();

   private:
    bool held_ = true;
  };

  void DataManager_OnDiamondsChanged();
  void Show();
  void Hide();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Refresh();

  std::uint64_t subscription_ = 0;
  // The gem fly-ins running now.
  static inline int flyIns_ = 0;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(DiamondsPanel, (engine::Behaviour),
                       (button, image, gemImage, diamondsValueField), (), ())
};

}  // namespace game

// PopupResultWithIcons is the result popup for outcomes with icon values: PopupResult's text,
// change labels and album, plus one row per attribute that can show an icon value (">" and the
// value; for karma "<" when it marks a fall); its button stays in place beside the album photo.
// Main thread only; the engine owns the popup.
#pragma once

#include <boost/describe/class.hpp>

#include "story/popups/PopupResult.h"

namespace game {

class PopupResultWithIcons : public PopupResult {
 public:
  Attribute_Text_Dict iconTexts;

 protected:
  void ShowIconRows() override;
  bool MovesButtonForAlbum() const override { return false; }

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(PopupResultWithIcons, (PopupResult), (iconTexts), (), ())
};

}  // namespace game

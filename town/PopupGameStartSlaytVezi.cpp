/*
 * Swaps the pictures at once and fades slide 4 in 0.75 s later, through a call that finds
 * ShowPanel4 by name.
 */
#include "town/PopupGameStartSlaytVezi.h"

namespace game {

void PopupGameStartSlaytVezi::Next3_Clicked() {
  FadeOutSlide(3);
  if (transformVezi123) transformVezi123->SetActive(false);
  if (transformVezi4) transformVezi4->SetActive(true);
  Invoke("ShowPanel4", 0.75);
}

void PopupGameStartSlaytVezi::ShowPanel4() { FadeIn(canvasGroup4.Get(), animationTime); }

}  // namespace game

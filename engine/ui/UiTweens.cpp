/*
 * Each maker forwards to Tweens::To with the target's key, its address, a getter, a setter, the
 * end value and the duration. The getter and setter hold the target by reference, so the tween
 * works on the live object and must not outlast it.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Tween UiTweens::Fade(Graphic& g, float alpha, double duration) {
  return Tweens::To<float>(
      Tweens::Key(g), &g, [&g] { return g.Alpha(); }, [&g](float a) { g.SetAlpha(a); }, alpha,
      duration);
}

Tween UiTweens::Fade(CanvasGroup& g, float alpha, double duration) {
  return Tweens::To<float>(
      Tweens::Key(g), &g, [&g] { return g.Alpha(); }, [&g](float a) { g.SetAlpha(a); }, alpha,
      duration);
}

Tween UiTweens::ToColor(Graphic& g, Color to, double duration) {
  return Tweens::To<Color>(
      Tweens::Key(g), &g, [&g] { return g.GetColor(); }, [&g](Color c) { g.SetColor(c); }, to,
      duration);
}

Tween UiTweens::Fill(Image& image, float amount, double duration) {
  return Tweens::To<float>(
      Tweens::Key(image), &image, [&image] { return image.FillAmount(); },
      [&image](float a) { image.SetFillAmount(a); }, amount, duration);
}

// Here sizeDelta is the value SetSizeDelta ends on, not an amount added to the present size.
Tween UiTweens::Size(RectTransform& rect, Vec2 sizeDelta, double duration) {
  return Tweens::To<Vec2>(
      Tweens::Key(rect), &rect, [&rect] { return rect.SizeDelta(); },
      [&rect](Vec2 s) { rect.SetSizeDelta(s); }, sizeDelta, duration);
}

}  // namespace engine

/*
 * Fills the component registry with the engine's built-in audio and UI components, pairing the
 * type name a document writes with a C++ class and each field name with the setter that receives
 * its value. Two helpers add the fields shared by graphics and by layout groups, so those stay the
 * same across their types. Registration has to be finished before Documents::TypesRegistered,
 * since documents are prepared on workers against a registry that no longer changes.
 */
#include "engine/document/EngineComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/document/ComponentRegistration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GradientEffect.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

// T has to derive from Graphic, whose setters take the two shared fields. The registration is
// returned so that the caller can chain the fields of its own type after them.
template <class T>
ComponentRegistration<T> RegisterGraphic(ComponentRegistry& r, const char* name) {
  auto reg = RegisterComponent<T>(r, name);
  reg.Field("color", &Graphic::SetColor).Field("raycastTarget", &Graphic::SetRaycastTarget);
  return reg;
}

// Returns nothing, so it has to wrap the finished chain: a group's own fields are added first,
// inside the argument, and the shared ones last.
template <class T>
void Layout(ComponentRegistration<T> reg) {
  reg.Field("padding", &LayoutGroup::SetPadding)
      .Field("childAlignment", &LayoutGroup::SetChildAlignment);
}

}  // namespace

// The strings are the document format: renaming one breaks saved documents, while a setter can be
// renamed freely. For {"type": "Image", "color": "#3A7BD5"}, "Image" selects the class and "color"
// leads to Graphic::SetColor.
void EngineComponents::Register(ComponentRegistry& r) {
  RegisterComponent<Canvas>(r, "Canvas")
      .Field("scaleFactor", &Canvas::SetScaleFactor)
      .Field("sortOrder", &Canvas::SetSortOrder);
  RegisterGraphic<Image>(r, "Image")
      .Field("sprite", &Image::SetSprite)
      .Field("imageType", &Image::SetType)
      .Field("fillMethod", &Image::SetFillMethod)
      .Field("fillOrigin", &Image::SetFillOrigin)
      .Field("fillAmount", &Image::SetFillAmount);
  RegisterGraphic<Label>(r, "Label")
      .Field("text", &Label::SetText)
      .Field("fontSize", &Label::SetFontSize)
      .Field("bold", &Label::SetBold)
      .Field("alignment", &Label::SetAlignment)
      .Field("wrap", &Label::SetWrap)
      .Field("richText", &Label::SetRichText)
      .Field("material", &Label::SetMaterial);
  RegisterComponent<Button>(r, "Button")
      .Field("interactable", &Button::SetInteractable)
      .Field("onClick", &Button::SetBoundCalls);
  // isOn uses the setter without notification, so that loading a saved state does not count as a
  // change.
  RegisterComponent<Toggle>(r, "Toggle")
      .Field("isOn", &Toggle::SetIsOnWithoutNotify)
      .Field("interactable", &Toggle::SetInteractable)
      .Field("graphic", &Toggle::SetGraphic);
  RegisterComponent<CanvasGroup>(r, "CanvasGroup")
      .Field("alpha", &CanvasGroup::SetAlpha)
      .Field("interactable", &CanvasGroup::SetInteractable)
      .Field("blocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
  // Spacing comes from the base shared with the vertical group; the grid below has its own setter.
  Layout(RegisterComponent<HorizontalLayoutGroup>(r, "HorizontalLayoutGroup")
             .Field("spacing", &LinearLayoutGroup::SetSpacing));
  Layout(RegisterComponent<VerticalLayoutGroup>(r, "VerticalLayoutGroup")
             .Field("spacing", &LinearLayoutGroup::SetSpacing));
  Layout(RegisterComponent<GridLayoutGroup>(r, "GridLayoutGroup")
             .Field("cellSize", &GridLayoutGroup::SetCellSize)
             .Field("spacing", &GridLayoutGroup::SetSpacing)
             .Field("columns", &GridLayoutGroup::SetColumns));
  RegisterComponent<LayoutElement>(r, "LayoutElement")
      .Field("ignoreLayout", &LayoutElement::SetIgnoreLayout);
  RegisterComponent<ScrollView>(r, "ScrollView").Field("content", &ScrollView::SetContent);
  RegisterComponent<GradientEffect>(r, "GradientEffect")
      .Field("gradient", &GradientEffect::SetGradient)
      .Field("horizontal", &GradientEffect::SetHorizontal);
  RegisterComponent<ParticleEffect>(r, "ParticleEffect")
      .Field("duration", &ParticleEffect::SetDuration)
      .Field("loop", &ParticleEffect::SetLoop)
      .Field("playOnEnable", &ParticleEffect::SetPlayOnEnable)
      .Field("stopAction", &ParticleEffect::SetStopAction);
  RegisterComponent<AudioSource>(r, "AudioSource")
      .Field("clip", &AudioSource::SetClip)
      .Field("loop", &AudioSource::SetLoop)
      .Field("volume", &AudioSource::SetVolume)
      .Field("playOnStart", &AudioSource::SetPlayOnStart)
      .Field("output", &AudioSource::SetOutputGroup);
}

}  // namespace engine

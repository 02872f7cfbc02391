/*
 * Drives a label's typewriter and caches its parsed spans and layout. Typing is a tween that
 * raises the shown character count; once it is inactive the count is ignored and the whole text
 * shows. Setters only store values: Spans and Layout compare a key of their inputs when asked and
 * recompute on a difference.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Label::SetText(std::string text) {
  text_ = std::move(text);
  if (typing_.IsActive()) {
    // Dropped before the kill, so the old completion action cannot run.
    onTyped_ = nullptr;
    typing_.Kill(false);
  }
}

void Label::PlayTypewriter(std::string text, double charactersPerSecond,
                           std::function<void()> onComplete) {
  // Must come first: it ends a running typewriter and clears its action, which would otherwise be
  // the new one.
  SetText(std::move(text));
  onTyped_ = std::move(onComplete);
  shown_ = 0;
  // Counted without tags, so markup takes no typing time.
  size_t total = RichText::CodePoints(RichText::Plain(Spans()));
  auto state = std::make_shared<detail::TweenState>();
  state->target = &typingKey_;
  state->owner = Ref<Object>(*this);
  state->hasOwner = true;
  state->capture = [](bool) {};
  state->apply = [this, total](float p) {
    // The small addition makes a product just under a whole number, such as 2.99999, count as 3.
    shown_ = std::min(total, static_cast<size_t>(std::floor(p * total + 1e-4)));
  };
  // 30 characters at 20 a second take 1.5 seconds; a rate of zero or less gives no duration.
  state->duration = charactersPerSecond > 0 ? total / charactersPerSecond : 0;
  state->ease = Ease::Linear;
  state->onComplete = [this] {
    // Moved out before the call, so the action may start another typewriter on this label without
    // its new action being cleared.
    auto done = std::move(onTyped_);
    onTyped_ = nullptr;
    if (done) done();
  };
  typing_ = TweenRunner::Current().Add(std::move(state));
}

void Label::SkipTypewriter(bool runCompletion) {
  if (!typing_.IsActive()) return;
  if (!runCompletion) onTyped_ = nullptr;
  typing_.Kill(true);
}

size_t Label::ShownCharacters() const {
  return typing_.IsActive() ? shown_ : RichText::CodePoints(RichText::Plain(Spans()));
}

std::string Label::ShownText() const {
  std::string plain = RichText::Plain(Spans());
  if (!typing_.IsActive()) return plain;
  return std::string(RichText::Prefix(plain, shown_));
}

Label::LayoutKey Label::Key() const {
  auto* rect = Owner().GetComponent<RectTransform>();
  return LayoutKey{
      text_, fontSize_, bold_, wrap_ && rect, rich_, alignment_, rect ? rect->Size() : Vec2{}};
}

const std::vector<TextSpan>& Label::Spans() const {
  // Wrap, alignment and box are fixed here because parsing ignores them; resizing the rectangle
  // causes no new parse.
  LayoutKey key{text_, fontSize_, bold_, false, rich_, Alignment::UpperLeft, {}};
  if (!spansValid_ || !(spansKey_ == key)) {
    spans_ = RichText::Parse(text_, rich_, TextStyle{fontSize_, bold_, std::nullopt, ""});
    spansKey_ = std::move(key);
    spansValid_ = true;
  }
  return spans_;
}

const TextLayout& Label::Layout() const {
  LayoutKey key = Key();
  if (!layoutValid_ || !(layoutKey_ == key)) {
    layout_ = TextLayout::Compute(Spans(), key.box, alignment_, key.wrap, fontSize_);
    layoutKey_ = std::move(key);
    layoutValid_ = true;
  }
  return layout_;
}

std::string Label::LinkAt(Vec2 screenPoint) const {
  auto* rect = Owner().GetComponent<RectTransform>();
  if (!rect) return "";
  Vec3 local = Owner().GetTransform().WorldToLocal({screenPoint.x, screenPoint.y, 0});
  Rect box = rect->LocalRect();
  // Flips y, as layout points run down from the upper left: in a box from (-50, -10) to (50, 10),
  // local (-30, 5) becomes (20, 5).
  return Layout().LinkAt({local.x - box.x, box.MaxY() - local.y});
}

}  // namespace engine

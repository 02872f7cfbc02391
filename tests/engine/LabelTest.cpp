// Labels: rich text, layout, the typewriter and the link under a tap.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/TapHandler.h"
#include "engine/present/TreeDump.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiInput.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiObjects.h"

namespace enginetest {
namespace {

using engine::Label;
using engine::RichText;
using engine::Vec2;
using testsupport::EngineTest;
using testsupport::MakeCanvas;
using testsupport::MakeRect;
using testsupport::Strings;

class LabelTest : public EngineTest {
 protected:
  // Puts the label on an object named "Say" under a canvas, with the given rectangle; the width
  // decides where text wraps and which pieces a tap can hit.
  Label& MakeLabel(std::string text, Vec2 size = {400, 100}) {
    auto& o = MakeRect(MakeCanvas(), "Say", {0, 0}, size);
    auto& label = o.AddComponent<Label>();
    label.SetText(std::move(text));
    return label;
  }
  // The screen point at the middle of the first piece of text that reads `word`.
  Vec2 PointOf(const Label& label, const std::string& word) {
    // Piece boxes are measured downward from the top of the rectangle, while world y grows upward,
    // so y is taken off the top edge: with the top at 100, a centre 12 down lies at 88.
    engine::Rect rect = engine::RectTransform::Of(label.Owner()).WorldRect();
    for (auto& piece : label.Layout().Pieces()) {
      if (piece.text == word) {
        return {rect.x + piece.box.Center().x, rect.MaxY() - piece.box.Center().y};
      }
    }
    ADD_FAILURE() << "no piece " << word;
    // The failure above does not end the test, so the caller goes on with the origin.
    return {};
  }
};

TEST_F(LabelTest, RichTextTagsStyleTheirTextAndOtherBracketsStay) {
  engine::TextStyle base{20, false, std::nullopt, ""};
  auto spans = RichText::Parse(
      "a <b>bold</b> <color=#FF000080>red <size=150%>big</size></color> <link=\"x\">go</link> <i>",
      true, base);
  EXPECT_EQ(RichText::Plain(spans), "a bold red big go <i>");
  // The eight spans are "a ", "bold", " ", "red ", "big", " ", "go" and " <i>"; the unclosed tag
  // stays as text. "big" gets 150% of the base size 20, which is 30.
  ASSERT_EQ(spans.size(), 8u);
  EXPECT_TRUE(spans[1].style.bold);
  EXPECT_EQ(spans[3].style.color, engine::Color::Bytes(255, 0, 0, 128));
  EXPECT_EQ(spans[4].style.size, 30);
  EXPECT_EQ(spans[6].style.link, "x");
  EXPECT_EQ(RichText::Plain(RichText::Parse("<b>x</b>", false, base)), "<b>x</b>");
  // The count is in characters, not bytes: "é" takes two bytes in UTF-8, so two characters are
  // three bytes here.
  EXPECT_EQ(RichText::Prefix("héllo", 2), "hé");
}

TEST_F(LabelTest, LongTextWrapsAtSpacesWithinTheRectangle) {
  Label& label = MakeLabel("one two three four five six seven eight nine ten", {120, 400});
  float bottom = 0;
  for (auto& piece : label.Layout().Pieces()) {
    // Only words must fit. A space piece is exempt, and the half unit allows for rounding.
    if (!piece.space) {
      EXPECT_LE(piece.box.MaxX(), 120.5f) << piece.text;
    }
    bottom = std::max(bottom, piece.box.MaxY());
  }
  EXPECT_GT(bottom, 3 * 24.0f) << "several lines";
  // With wrapping off the next layout puts the pieces on one line, so they share the first one's
  // y.
  label.SetWrap(false);
  for (auto& piece : label.Layout().Pieces())
    EXPECT_EQ(piece.box.y, label.Layout().Pieces()[0].box.y);
}

TEST_F(LabelTest, TheTypewriterShowsCharactersOnTimeAndCompletesOnce) {
  Label& label = MakeLabel("");
  int done = 0;
  label.PlayTypewriter("<b>Hello</b> world", 20, [&] { ++done; });
  EXPECT_EQ(label.ShownText(), "");
  // Fifteen frames at 60 a second times 20 characters a second give 5. The tags take no typing
  // time, or fewer letters would show.
  Frame(15);  // 0.25 s
  EXPECT_EQ(label.ShownText(), "Hello");
  EXPECT_EQ(engine::TreeDump::Of(label.Owner().Root()), "UI\n  Say \"Hello\"\n");
  EXPECT_TRUE(label.IsTyping());
  EXPECT_GT(engine_.PendingWork(), 0u);
  Frame(18);  // 0.55 s: 11 characters
  EXPECT_EQ(label.ShownText(), "Hello world");
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(label.IsTyping());
  EXPECT_EQ(engine::Tweens::Kill(label), 0) << "the typewriter is not among the label's tweens";

  label.PlayTypewriter("Skip me", 10, [&] { ++done; });
  Frame();
  // One frame at 10 characters a second is not enough for a letter, so the full text comes from
  // the skip, which also runs the callback because of the true.
  label.SkipTypewriter(true);
  EXPECT_EQ(label.ShownText(), "Skip me");
  EXPECT_EQ(done, 2);
  label.PlayTypewriter("Quietly", 10, [&] { ++done; });
  // Skipping with false shows the text and drops the callback for good: neither the second skip
  // nor a second of frames raises the count.
  label.SkipTypewriter(false);
  label.SkipTypewriter(true);
  Frame(60);
  EXPECT_EQ(label.ShownText(), "Quietly");
  EXPECT_EQ(done, 2);
  label.PlayTypewriter("Cut", 10, [&] { ++done; });
  // New text ends the running typewriter without its callback. "Cut" would otherwise have finished
  // after 0.3 s and raised the count.
  label.SetText("Other");
  Frame(60);
  EXPECT_EQ(label.ShownText(), "Other");
  EXPECT_EQ(done, 2);
}

// Opens the link under a tap, as the consent screen's link labels do.
class LinkOpener : public engine::Behaviour, public engine::TapHandler {
 public:
  bool CatchesTaps() const override { return IsActiveAndEnabled(); }
  bool ActsOnTap() const override { return true; }
  void OnTap() override {
    auto point = engine::Engine::Current().GetInput().TapPosition();
    // The opener must sit on the label's own object. With no tap position, or a point outside a
    // link, the string stays empty and nothing is opened.
    std::string link = point ? Owner().GetComponent<Label>()->LinkAt(*point) : "";
    if (!link.empty()) engine::Application::OpenUrl(link);
  }
};

TEST_F(LabelTest, ATapOnALinkFindsItsIdentifier) {
  Label& label = MakeLabel(
      "Read our <link=\"https://example.test/terms\"><color=#E54C5D>Terms of Use</color></link> "
      "and <link=\"https://example.test/privacy\">Privacy Policy</link>",
      {420, 200});
  label.Owner().AddComponent<LinkOpener>();
  EXPECT_EQ(label.LinkAt(PointOf(label, "Terms")), "https://example.test/terms");
  // The colour tag inside the link does not break it up; each word between the link tags gives the
  // same identifier.
  EXPECT_EQ(label.LinkAt(PointOf(label, "of")), "https://example.test/terms");
  EXPECT_EQ(label.LinkAt(PointOf(label, "Policy")), "https://example.test/privacy");
  EXPECT_EQ(label.LinkAt(PointOf(label, "Read")), "");
  engine::UiInput::TapAt(PointOf(label, "Privacy"));
  // This tap reaches the opener too but hits plain text, so the list below holds one entry.
  engine::UiInput::TapAt(PointOf(label, "and"));
  Frame();
  EXPECT_EQ(engine::Application::OpenedUrls(), Strings{"https://example.test/privacy"});
}

}  // namespace
}  // namespace enginetest

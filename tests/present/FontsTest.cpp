// Text measured headless (FreeType and HarfBuzz) against the window's text renderer: every width
// and line metric must be the renderer's to the pixel, or labels would lay out differently in the
// window than in the headless tests.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/Fonts.h"
#include "tests/support/LogCatcher.h"

namespace enginetest {
namespace {

using engine::Fonts;

// Every text of the stories and the choice pool, the texts the game lays out most.
void CollectTexts(const boost::json::value& value, std::vector<std::string>& out) {
  // Strings are appended in document order, and arrays and objects are descended into. Object keys
  // are not collected, and numbers, booleans and nulls fall through without effect.
  if (value.is_string()) {
    out.emplace_back(value.as_string());
  } else if (value.is_array()) {
    for (const auto& item : value.as_array()) CollectTexts(item, out);
  } else if (value.is_object()) {
    for (const auto& member : value.as_object()) CollectTexts(member.value(), out);
  }
}

std::vector<std::string> ContentTexts() {
  std::vector<std::string> texts;
  for (const char* name : {"stories_en.json", "choices_en.json"}) {
    std::ifstream in(std::string(VANTORA_ASSETS_DIR) + "/StreamingAssets/" + name);
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be opened leaves the text empty, and parsing an empty text throws, so the
    // test fails instead of measuring fewer texts.
    CollectTexts(boost::json::parse(text.str()), texts);
  }
  return texts;
}

class FontsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0); }
  static void TearDownTestSuite() { TTF_Quit(); }
  // The renderer's own font, opened apart from Fonts.
  static TTF_Font* Open(bool bold, int pixels) {
    // Takes the path that Fonts itself uses, so both sides measure the same file. The result is
    // null on failure, and the caller has to close it.
    return TTF_OpenFont(Fonts::Instance().File(bold).c_str(), pixels);
  }
};

TEST_F(FontsTest, WidthsAndMetricsAreTheRenderersToThePixel) {
  // The samples include outer spaces, kerning pairs, ligature candidates, several scripts, a
  // combining accent, a tab and an emoji. In the broken one, \xC3 announces a second byte that "("
  // cannot be.
  std::vector<std::string> texts = {
      " ",     "  two  ", "AV To Wa Yo LT", "fi ffl", "Café naïve façade",      "Привет мир",
      "Γειά",  "a\u0301", "tab\tin",        "✓ ★",    "\xF0\x9F\x98\x80 emoji", "x\xC3(bad utf8",
      "12:05", "+3 ❤",    "—“quoted”…",
  };
  std::vector<std::string> content = ContentTexts();
  ASSERT_GT(content.size(), 100u);
  texts.insert(texts.end(), content.begin(), content.end());
  int compared = 0;
  for (bool bold : {false, true}) {
    for (int pixels : {9, 14, 18, 22, 24, 28, 36, 48, 64}) {
      TTF_Font* font = Open(bold, pixels);
      ASSERT_NE(font, nullptr);
      Fonts::Metrics m = Fonts::Instance().MetricsOf(static_cast<float>(pixels), bold);
      EXPECT_EQ(m.ascent, TTF_FontAscent(font)) << pixels;
      // SDL_ttf gives the descent as a negative offset from the baseline, while Metrics holds it
      // as a positive distance.
      EXPECT_EQ(m.descent, -TTF_FontDescent(font)) << pixels;
      EXPECT_EQ(m.lineHeight, TTF_FontLineSkip(font)) << pixels;
      // Sizes round as the renderer's do.
      EXPECT_EQ(Fonts::Instance().MetricsOf(pixels + 0.4f, bold).lineHeight, m.lineHeight);
      for (const std::string& text : texts) {
        if (text.empty()) continue;
        int w = 0, h = 0;
        ASSERT_EQ(TTF_SizeUTF8(font, text.c_str(), &w, &h), 0);
        // An assertion, so the test ends at the first differing width instead of repeating the
        // message for text after text.
        ASSERT_EQ(Fonts::Instance().Width(text, static_cast<float>(pixels), bold), w)
            << "\"" << text << "\" at " << pixels << (bold ? " bold" : "");
        ++compared;
      }
      TTF_CloseFont(font);
    }
  }
  // The 15 samples at 9 sizes in 2 weights make only 270 comparisons, so passing 1000 shows that
  // the content texts took part.
  EXPECT_GT(compared, 1000);
}

TEST_F(FontsTest, WithoutFontFilesTextIsMeasuredByProportionWithOneLogLine) {
  // Fonts is a shared instance, so its paths are kept to be put back below; otherwise later tests
  // would measure without fonts.
  const std::string regular = Fonts::Instance().File(false), bold = Fonts::Instance().File(true);
  testsupport::LogCatcher log;
  Fonts::Instance().SetFiles("/nonexistent/Regular.ttf", "/nonexistent/Bold.ttf");
  // The fallback counts characters, not bytes: "héllo" has five characters in six bytes, giving
  // 0.55 * 20 * 5 = 55 rather than 66.
  EXPECT_FLOAT_EQ(Fonts::Instance().Width("héllo", 20, false), 0.55f * 20 * 5);
  EXPECT_FLOAT_EQ(Fonts::Instance().Width("héllo", 20, true), 0.55f * 20 * 5);
  EXPECT_FLOAT_EQ(Fonts::Instance().MetricsOf(20, false).lineHeight, 1.17f * 20);
  EXPECT_EQ(Fonts::Instance().Get(20, false), nullptr);
  Fonts::Instance().SetFiles(regular, bold);
  // Putting the paths back must be enough to recover, with no failed state remembered from the
  // missing files.
  EXPECT_GT(Fonts::Instance().Width("héllo", 20, false), 0);
  EXPECT_NE(Fonts::Instance().Get(20, false), nullptr);
  int measureLines = 0;
  for (const std::string& line : log.Lines()) {
    // Filtered by the regular font's path, because the bold font may be reported separately.
    // Several queries fell back on that file, yet one line is expected.
    if (line.find("/nonexistent/Regular.ttf") != std::string::npos &&
        line.find("measured") != std::string::npos) {
      ++measureLines;
    }
  }
  EXPECT_EQ(measureLines, 1);
}

}  // namespace
}  // namespace enginetest

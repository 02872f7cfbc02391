/*
 * Pins the text matchers and URL escapings with tables of inputs and expected results. Many rows
 * cover the borders: letter case, blanks, a trailing line feed, a line break in the middle and
 * empty parts. The functions are static and share no state here, so the rows do not depend on
 * their order.
 */
#include <gtest/gtest.h>

#include "backend/runtime/TextPatterns.h"
#include "backend/runtime/UrlEncoding.h"

namespace backend::runtime {
namespace {

// Plain "json" counts under "application" and not under "text", while a "+json" ending is accepted
// for other types if the parts before it are non-empty and hold no blank or second slash. Letter
// case is ignored. One trailing line feed is tolerated, two are not, and a parameter may not
// contain a line break.
TEST(TextPatterns, JsonMime) {
  struct Case {
    const char* mime;
    bool json;
  } cases[] = {
      {"application/json", true},
      {"APPLICATION/JSON", true},
      {"application/json; charset=utf-8", true},
      {"application/json ;x", true},
      {"application/json\t", true},
      {"application/json\n", true},
      {"application/problem+json", true},
      {"application/PROBLEM+JSON; v=1", true},
      {"application/json-patch+json", true},
      {"application/vnd.api+json", true},
      {"a/b+c+json", true},
      {"text/json", false},
      {"application/jsonp", false},
      {" application/json", false},
      {"application/json x", false},
      {"application/json\n\n", false},
      {"application/json;a\nb", false},
      {"/+json", false},
      {"a/+json", false},
      {"a b/c+json", false},
      {"a/b/c+json", false},
      {"", false},
      {"   ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TextPatterns::MatchesJsonMime(c.mime), c.json) << c.mime;
}

// The cut falls after the last slash or backslash, so "dir/" leaves an empty name. One trailing
// line feed is dropped: "a/b\n" gives "b". A line break inside the last segment prevents the cut,
// as in "a/b\nc", but one before the last separator does not, as in "a/b\nc/d".
TEST(TextPatterns, SanitizeFilename) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"report.pdf", "report.pdf"},
      {"a/b/readme.txt", "readme.txt"},
      {"dir\\sub\\x.bin", "x.bin"},
      {"docs\\img/logo.png", "logo.png"},
      {"dir/", ""},
      {"../../x.bin", "x.bin"},
      {"a/b\n", "b"},
      {"a/b\nc", "a/b\nc"},
      {"a/b\nc/d", "d"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TextPatterns::SanitizeFilename(c.in), c.out) << c.in;
}

// The name must end the text, apart from a closing quote or one line feed, and may hold no blank;
// otherwise the result is nullopt. With "filename=filename=z" the last marker counts. Directory
// parts stay in the result: "a/b/notes.txt" comes back whole, and cutting them is the job of
// SanitizeFilename.
TEST(TextPatterns, DispositionFileName) {
  struct Case {
    const char* text;
    std::optional<std::string> name;
  } cases[] = {
      {"Content-Disposition=attachment; filename='report.pdf'", "report.pdf"},
      {"content-disposition=attachment; FILENAME=a/b/notes.txt", "a/b/notes.txt"},
      {"Content-Disposition=attachment; filename=\"x.bin\"", "x.bin"},
      {"Content-Disposition=attachment; filename='my report.pdf'", std::nullopt},
      {"Content-Disposition=attachment; filename=a.txt; size=3", std::nullopt},
      {"Content-Disposition=attachment; filename=a.txt\n", "a.txt"},
      {"Content-Disposition=x\nfilename=a.txt", std::nullopt},
      {"Content-Disposition=filename=filename=z", "z"},
      {"Content-Type=filename=a.txt", std::nullopt},
      {"X-Header=Content-Disposition=filename=late.txt", "late.txt"},
      {"Content-Disposition=attachment; filename=", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextPatterns::DispositionFileName(c.text), c.name) << c.text;
}

TEST(UrlEncoding, ThreeEscapings) {
  // The two last bytes are one UTF-8 character and are escaped byte by byte. This escaping writes
  // a blank as %20 and keeps the tilde, while UrlEncode writes a plus sign and escapes the tilde.
  EXPECT_EQ(UrlEncoding::EscapeDataString("a b/c{}~-._\xc3\xa9"), "a%20b%2Fc%7B%7D~-._%C3%A9");
  EXPECT_EQ(UrlEncoding::UrlEncode("OpenAPI-Generator/1.3.6/cpp"),
            "OpenAPI-Generator%2F1.3.6%2Fcpp");
  EXPECT_EQ(UrlEncoding::UrlEncode("a b!*()~"), "a+b!*()%7E");
  // The ampersand and equals sign are escaped, so a value cannot split into a second form pair.
  EXPECT_EQ(UrlEncoding::FormEncode("x y&z=1"), "x+y%26z%3D1");
}

}  // namespace
}  // namespace backend::runtime

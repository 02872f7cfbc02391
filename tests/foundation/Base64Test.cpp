/*
 * Checks Base64 in both directions against known vectors and round trips, then its handling of
 * malformed text, whitespace and the URL alphabet. Decode insists on correct padding, while
 * DecodeUrl takes text with or without it.
 */
#include <gtest/gtest.h>

#include "foundation/Base64.h"
#include "foundation/ProtectedTextErrors.h"

namespace {

using Tarvo::TarvoLibs::Utils::Base64;
using Tarvo::TarvoLibs::Utils::Base64Error;

TEST(Base64, Rfc4648Vectors) {
  struct Case {
    const char* bytes;
    const char* text;
  };
  for (const Case& c :
       {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
        Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}}) {
    EXPECT_EQ(Base64::Encode(c.bytes), c.text);
    EXPECT_EQ(Base64::Decode(c.text), c.bytes);
  }
}

TEST(Base64, EveryByteRoundTrips) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  // Each part joins the first n and the last n bytes, so its length is 2n: 0, 74, 148, 222 and so
  // on. These leave remainders 0, 2 and 1 modulo 3, which covers each padding case.
  for (std::size_t n = 0; n <= bytes.size(); n += 37) {
    const std::string part = bytes.substr(0, n) + bytes.substr(256 - n);
    EXPECT_EQ(Base64::Decode(Base64::Encode(part)), part);
  }
  // The bits of FB FF split into 62, 63 and 60, so the text holds both characters that the URL
  // form replaces.
  EXPECT_EQ(Base64::Encode("\xfb\xff"), "+/8=");
}

TEST(Base64, MalformedTextRaises) {
  for (const char* text : {"Z", "Zg=", "Zg===", "Z===", "====", "Zm 9", "Zm9v====", "Zg==Zm9v",
                           "Zm-v", "Zm_v", "Zm9\xC3\xA9"}) {
    EXPECT_THROW(Base64::Decode(text), Base64Error) << text;
  }
}

TEST(Base64, AsciiWhitespaceIsSkipped) {
  // Whitespace does not count towards the groups of four, so it may even split one.
  for (const char* text : {"Zm9v\n", "Zm9v\r\n", " Zm9v", "Zm\t9v", "Zm9\nv", "Zm9v\f\v"}) {
    EXPECT_EQ(Base64::Decode(text), "foo") << text;
  }
  EXPECT_EQ(Base64::Decode("Zm8=\n"), "fo");
  EXPECT_EQ(Base64::Decode("\n"), "");
}

TEST(Base64, UrlFormsSwapTwoCharactersAndDropPadding) {
  EXPECT_EQ(Base64::EncodeUrl("\xfb\xff"), "-_8");
  EXPECT_EQ(Base64::EncodeUrl("a"), "YQ");
  for (const char* text : {"-_8", "-_8="}) EXPECT_EQ(Base64::DecodeUrl(text), "\xfb\xff") << text;
  EXPECT_EQ(Base64::DecodeUrl(""), "");
  // A lone "Y" carries six bits, too few for a byte.
  for (const char* text : {"+/8", "Y", "Y*=="}) {
    EXPECT_THROW(Base64::DecodeUrl(text), Base64Error) << text;
  }
}

}  // namespace

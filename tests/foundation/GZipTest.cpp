/*
 * Checks GZip, whose packed form is a gzip member written as Base64 text. The tests decode that
 * text to inspect or damage the raw bytes, then encode it again to see which error comes out.
 * Output must be the same for the same input, which the known answer relies on.
 */
#include <gtest/gtest.h>

#include "foundation/Base64.h"
#include "foundation/GZip.h"
#include "foundation/ProtectedTextErrors.h"

namespace {

using namespace Tarvo::TarvoLibs::Utils;

TEST(GZip, KnownAnswerAndHeader) {
  // printf %s '"Diamonds"' | gzip -n | base64 -w0
  EXPECT_EQ(GZip::CompressData("\"Diamonds\""), "H4sIAAAAAAAAA1NyyUzMzc9LKVYCAFRhZCMKAAAA");
  const std::string member = Base64::Decode(GZip::CompressData("any text"));
  // Magic, deflate, no flags (no name, no comment), time stamp 0, default level, OS byte.
  EXPECT_EQ(member.substr(0, 9), std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00", 9));
  // The known answer includes this byte, so another value would change the text for every input.
  EXPECT_EQ(member[9], '\x03');
}

TEST(GZip, RoundTripsAndIsDeterministic) {
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "{\"houseIndex\":" + std::to_string(i % 10) + "},";
  for (const std::string& text : {std::string("x"), std::string("\xC3\xA9t\xC3\xA9"), big}) {
    const std::string packed = GZip::CompressData(text);
    EXPECT_EQ(packed, GZip::CompressData(text));
    EXPECT_EQ(GZip::DecompressData(packed), text);
  }
  // Holds even though Base64 adds a third to the packed size, because the input is so repetitive.
  EXPECT_LT(GZip::CompressData(big).size(), big.size() / 10);
  EXPECT_EQ(GZip::CompressData("\"Diamonds\""), "H4sIAAAAAAAAA1NyyUzMzc9LKVYCAFRhZCMKAAAA")
      << "the known answer after other texts on the same thread";
  // Empty text is a case of its own: it maps to an empty string, with no gzip header, and back.
  EXPECT_EQ(GZip::CompressData(""), "");
  EXPECT_EQ(GZip::DecompressData(""), "");
}

TEST(GZip, DamagedStreamsRaise) {
  const std::string member = Base64::Decode(GZip::CompressData("a text long enough to cut"));
  std::string corrupt = member;
  // Index 12 lies behind the ten-byte header, inside the compressed data.
  corrupt[12] = static_cast<char>(corrupt[12] ^ 0x55);
  std::string badTrailer = member;
  // The trailer is four checksum bytes and then four length bytes, so this flips a bit in the last
  // checksum byte.
  badTrailer[member.size() - 5] = static_cast<char>(badTrailer[member.size() - 5] ^ 1);
  // Exactly one member is accepted: a trailing byte or a second complete member raises just like a
  // truncated one.
  for (const std::string& bytes :
       {std::string("not gzip at all"), member.substr(0, member.size() - 3), member.substr(0, 5),
        member + "x", member + member, corrupt, badTrailer}) {
    EXPECT_THROW(GZip::DecompressData(Base64::Encode(bytes)), GZipError);
  }
  EXPECT_THROW(GZip::DecompressData("H4sI*"), Base64Error);
}

TEST(GZip, AStreamThatUnpacksPastTheBoundRaisesInsteadOfFillingTheMemory) {
  const std::string atBound(GZip::kMaxUnpackedBytes, 'x');
  // The bound is inclusive; one more byte, added below, is enough to raise.
  EXPECT_EQ(GZip::DecompressData(GZip::CompressData(atBound)).size(), atBound.size());
  // A few tens of kilobytes of a damaged or hostile file.
  const std::string bomb = GZip::CompressData(atBound + "y");
  EXPECT_LT(bomb.size(), 100000u);
  EXPECT_THROW(GZip::DecompressData(bomb), GZipError);
}

}  // namespace

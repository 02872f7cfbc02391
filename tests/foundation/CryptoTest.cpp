#include <gtest/gtest.h>

#include "foundation/Base64.h"
#include "foundation/Crypto.h"
#include "foundation/ProtectedTextErrors.h"

namespace {

using namespace Tarvo::TarvoLibs::Utils;

// Computed with the command-line tools, the key being the MD5 of the built-in pass phrase:
//   KEY=$(printf %s VantoraSaveGuard2024 | openssl md5 -r | cut -d' ' -f1)
//   printf %s Zm9vYmFy | openssl enc -des-ede -K $KEY -nosalt | base64 -w0
TEST(Crypto, KnownAnswers) {
  ASSERT_EQ(Crypto::KEY(), "VantoraSaveGuard2024");
  ASSERT_EQ(Crypto::KEY().size(), 20u);
  EXPECT_EQ(Crypto::Encrypt("Zm9vYmFy"), "YkJLxo+q0OQtmjXT9MGqbg==");
  EXPECT_EQ(Crypto::Encrypt("12345678"), "d66qDx0+QNgtmjXT9MGqbg==");
  EXPECT_EQ(Crypto::Decrypt("YkJLxo+q0OQtmjXT9MGqbg=="), "Zm9vYmFy");
}

TEST(Crypto, PaddingFillsToWholeBlocks) {
  for (std::size_t n = 0; n <= 17; ++n) {
    const std::string text(n, 'x');
    const std::string cipher = Base64::Decode(Crypto::Encrypt(text));
    EXPECT_EQ(cipher.size(), (n / 8 + 1) * 8) << n;
    EXPECT_EQ(Crypto::Decrypt(Crypto::Encrypt(text)), text);
  }
  EXPECT_EQ(Crypto::Encrypt("same"), Crypto::Encrypt("same"));
}

TEST(Crypto, BadCipherTextRaises) {
  EXPECT_THROW(Crypto::Decrypt("not base64!"), Base64Error);
  EXPECT_THROW(Crypto::Decrypt(""), CryptoError);
  EXPECT_THROW(Crypto::Decrypt(Base64::Encode("1234567")), CryptoError);
  // A whole block whose padding does not verify.
  EXPECT_THROW(Crypto::Decrypt(Base64::Encode(std::string(8, '\0'))), CryptoError);
}

TEST(Crypto, AnotherPassPhraseCannotRead) {
  const std::string cipher = Crypto::Encrypt("H4sIAAAAAAAAA1NyyUzMzc9LKVYCAFRhZCMKAAAA");
  Crypto::SetPassPhrase("AnotherPassPhrase!!!");
  // printf %s H4sI...AAAA | openssl enc -des-ede -K <MD5 of AnotherPassPhrase!!!> -nosalt
  EXPECT_EQ(Crypto::Encrypt("H4sIAAAAAAAAA1NyyUzMzc9LKVYCAFRhZCMKAAAA"),
            "JPoQ9Ymk9e6nw+MkbvOtK5PzmGkG+YYeCdFYzdPPGYDN+xR4+PCj2dEp/tRVQjRs");
  std::string read;
  try {
    read = Crypto::Decrypt(cipher);
  } catch (const CryptoError&) {
  }
  Crypto::SetPassPhrase(std::string(Crypto::kDefaultPassPhrase));
  EXPECT_NE(read, "H4sIAAAAAAAAA1NyyUzMzc9LKVYCAFRhZCMKAAAA");
}

}  // namespace

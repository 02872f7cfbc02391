// The cipher stage of protected text: TripleDES with two keys (EDE2) in ECB mode with PKCS#7
// padding, keyed by the MD5 digest of the pass phrase, written as Base64. The pass phrase is the
// setting "save_pass_phrase"; the program hands its value to SetPassPhrase at start-up, before
// any save is read. Any thread may call Encrypt and Decrypt, several at a time: each call builds
// and releases its own cipher and digest contexts.
#pragma once

#include <string>
#include <string_view>

namespace Tarvo::TarvoLibs::Utils {

class Crypto {
 public:
  // The built-in pass phrase, which keeps the files of earlier runs readable.
  static constexpr std::string_view kDefaultPassPhrase = "VantoraSaveGuard2024";

  // The pass phrase `KEY` every writer and reader of protected texts uses.
  static std::string KEY();
  static void SetPassPhrase(std::string passPhrase);

  // Base64 of the cipher text of the bytes of `value`.
  static std::string Encrypt(std::string_view value);
  // The bytes whose cipher text `value` holds in Base64. Raises Base64Error, or CryptoError for a
  // length that is not whole blocks or padding that does not verify (another key, for one).
  static std::string Decrypt(std::string_view value);
  // Fetches the cipher and the digest from OpenSSL now (milliseconds, the first time), so that a
  // first Encrypt or Decrypt finds them ready; run on a worker, it spares the main thread that.
  static void Prepare();
};

}  // namespace Tarvo::TarvoLibs::Utils

#include "foundation/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>
#include <mutex>

#include "foundation/Base64.h"
#include "foundation/ProtectedTextErrors.h"

namespace Tarvo::TarvoLibs::Utils {
namespace {

constexpr int kBlock = 8;
constexpr std::size_t kKeyLength = 16;
// OpenSSL counts in int: larger inputs go through in pieces of whole blocks.
constexpr std::size_t kMaxPiece = std::size_t{1} << 30;

std::mutex passPhraseMutex;
std::string passPhrase(Crypto::kDefaultPassPhrase);

// OpenSSL's clean-up runs at exit, in the reverse order of its sign-up: signing up at load time,
// before any worker pool or other static exists, makes it run after all of them are gone. This
// step alone is cheap; the costly one (the configuration and its providers) waits for the first
// use, which a launch makes on a loading worker.
[[maybe_unused]] const bool openSslSignedUp =
    OPENSSL_init_crypto(OPENSSL_INIT_ATFORK, nullptr) == 1;

// The configuration is loaded once, before the first algorithm is fetched; a configuration that
// fails to load leaves the defaults, as it did when it loaded at start-up.
void LoadOpenSslConfiguration() {
  static const bool loaded = OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr) == 1;
  if (!loaded) ERR_clear_error();
}

[[noreturn]] void OpenSslFailure(const char* what) {
  ERR_clear_error();
  throw CryptoError(std::string("OpenSSL could not ") + what);
}

// The algorithms are fetched once from the default provider and shared read-only.
const EVP_CIPHER* Cipher() {
  LoadOpenSslConfiguration();
  static const std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher(
      EVP_CIPHER_fetch(nullptr, "DES-EDE-ECB", nullptr), &EVP_CIPHER_free);
  if (!cipher) OpenSslFailure("load TripleDES");
  return cipher.get();
}

const EVP_MD* Md5() {
  LoadOpenSslConfiguration();
  static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> md(
      EVP_MD_fetch(nullptr, "MD5", nullptr), &EVP_MD_free);
  if (!md) OpenSslFailure("load MD5");
  return md.get();
}

// The two-key TripleDES key: the MD5 digest of the pass phrase.
std::string DerivedKey() {
  const std::string phrase = Crypto::KEY();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(phrase.data(), phrase.size(), digest, &length, Md5(), nullptr) != 1 ||
      length != kKeyLength) {
    OpenSslFailure("digest the pass phrase");
  }
  return std::string(reinterpret_cast<char*>(digest), length);
}

// One whole transformation of `input` with padding, encrypting or decrypting.
std::string Transform(std::string_view input, bool encrypt) {
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
  const std::string key = DerivedKey();
  if (!ctx ||
      EVP_CipherInit_ex2(ctx.get(), Cipher(), reinterpret_cast<const unsigned char*>(key.data()),
                         nullptr, encrypt ? 1 : 0, nullptr) != 1) {
    OpenSslFailure("start TripleDES");
  }
  std::string out(input.size() + kBlock, '\0');
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  std::size_t written = 0;
  for (std::size_t offset = 0; offset < input.size();) {
    const std::size_t n = std::min(input.size() - offset, kMaxPiece);
    int produced = 0;
    if (EVP_CipherUpdate(ctx.get(), o + written, &produced,
                         reinterpret_cast<const unsigned char*>(input.data() + offset),
                         static_cast<int>(n)) != 1) {
      OpenSslFailure("run TripleDES");
    }
    written += static_cast<std::size_t>(produced);
    offset += n;
  }
  int produced = 0;
  if (EVP_CipherFinal_ex(ctx.get(), o + written, &produced) != 1) {
    if (encrypt) OpenSslFailure("finish TripleDES");
    ERR_clear_error();
    throw CryptoError("Padding is invalid and cannot be removed.");
  }
  out.resize(written + static_cast<std::size_t>(produced));
  return out;
}

}  // namespace

std::string Crypto::KEY() {
  std::lock_guard lock(passPhraseMutex);
  return passPhrase;
}

void Crypto::SetPassPhrase(std::string phrase) {
  std::lock_guard lock(passPhraseMutex);
  passPhrase = std::move(phrase);
}

void Crypto::Prepare() {
  Cipher();
  Md5();
}

std::string Crypto::Encrypt(std::string_view value) {
  return Base64::Encode(Transform(value, true));
}

std::string Crypto::Decrypt(std::string_view value) {
  const std::string cipherText = Base64::Decode(value);
  if (cipherText.empty() || cipherText.size() % kBlock != 0) {
    throw CryptoError("Length of the data to decrypt is invalid.");
  }
  return Transform(cipherText, false);
}

}  // namespace Tarvo::TarvoLibs::Utils

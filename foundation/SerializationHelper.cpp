/*
 * Compresses JSON before enciphering it, since enciphered bytes hardly shrink, and undoes both
 * steps in reverse order.
 */
#include "foundation/SerializationHelper.h"

#include <stdexcept>

#include "foundation/Crypto.h"
#include "foundation/GZip.h"

namespace Tarvo::TarvoLibs::Utils::detail {

std::string Protect(std::string_view json) {
  // Keeps "none" recognisable: enciphering an empty text could give a non-empty one.
  if (json.empty()) return {};
  return Crypto::Encrypt(GZip::CompressData(json));
}

std::string JsonText(std::string_view data, bool decrypt) {
  return decrypt ? GZip::DecompressData(Crypto::Decrypt(data)) : std::string(data);
}

void ThrowNullOrEmpty() {
  throw std::invalid_argument("dataToDeserialize cannot be null or empty!");
}

}  // namespace Tarvo::TarvoLibs::Utils::detail

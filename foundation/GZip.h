// The compression stage of protected text: a text as one gzip member (zlib's default level,
// header time stamp 0, no name, no comment) written as Base64, and back. The output depends only
// on the input, so the same text always packs to the same text. Stateless: any thread may call
// it; each call owns its own zlib stream.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Tarvo::TarvoLibs::Utils {

class GZip {
 public:
  // The packed text of `text`; the empty text (standing for none) when `text` is empty.
  static std::string CompressData(std::string_view text);
  // The text that `packed` holds; the empty text when `packed` is empty. Raises Base64Error or
  // GZipError for a text that is not Base64 of one whole gzip member, or one that unpacks to
  // more than kMaxUnpackedBytes (a few bytes of a damaged file must not fill the memory).
  static std::string DecompressData(std::string_view packed);

  static constexpr std::size_t kMaxUnpackedBytes = std::size_t{32} << 20;
};

}  // namespace Tarvo::TarvoLibs::Utils

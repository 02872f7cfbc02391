#include "foundation/GZip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "foundation/Base64.h"
#include "foundation/ProtectedTextErrors.h"

namespace Tarvo::TarvoLibs::Utils {
namespace {

// Window bits 15 plus 16: a gzip header and trailer around the deflate stream.
constexpr int kGzipWindowBits = 31;
constexpr int kMemLevel = 8;
// zlib counts in unsigned int: larger texts go through in pieces.
constexpr std::size_t kMaxPiece = UINT_MAX;

// Hands the next piece of `input` from `offset` to the stream.
void Feed(z_stream& z, std::string_view input, std::size_t& offset) {
  if (z.avail_in > 0 || offset == input.size()) return;
  const std::size_t n = std::min(input.size() - offset, kMaxPiece);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data() + offset));
  z.avail_in = static_cast<uInt>(n);
  offset += n;
}

// Gives the stream room to write at the end of `out`; answers where that room starts.
std::size_t Grow(z_stream& z, std::string& out, std::size_t wanted) {
  const std::size_t at = out.size() - z.avail_out;
  const std::size_t room = std::min(std::max(wanted, out.size() - at), kMaxPiece);
  out.resize(at + room);
  z.next_out = reinterpret_cast<Bytef*>(out.data() + at);
  z.avail_out = static_cast<uInt>(room);
  return at;
}

class Deflater {
 public:
  Deflater() {
    if (deflateInit2(&z_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
      throw GZipError("Unable to start the gzip compressor");
    }
  }
  ~Deflater() { deflateEnd(&z_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // Each run starts from a reset stream with no buffers, also after a run that failed half-way.
  std::string Run(std::string_view input) {
    if (deflateReset(&z_) != Z_OK) throw GZipError("Unable to start the gzip compressor");
    z_.next_in = nullptr;
    z_.avail_in = 0;
    z_.next_out = nullptr;
    z_.avail_out = 0;
    std::string out;
    std::size_t offset = 0;
    Grow(z_, out, deflateBound(&z_, static_cast<uLong>(std::min(input.size(), kMaxPiece))));
    for (;;) {
      Feed(z_, input, offset);
      const int flush = offset == input.size() ? Z_FINISH : Z_NO_FLUSH;
      if (z_.avail_out == 0) Grow(z_, out, out.size());
      const int rc = deflate(&z_, flush);
      if (rc == Z_STREAM_END) break;
      if (rc != Z_OK && rc != Z_BUF_ERROR) throw GZipError("The gzip compressor failed");
    }
    out.resize(out.size() - z_.avail_out);
    return out;
  }

 private:
  z_stream z_{};
};

class Inflater {
 public:
  Inflater() {
    if (inflateInit2(&z_, kGzipWindowBits) != Z_OK) {
      throw GZipError("Unable to start the gzip decompressor");
    }
  }
  ~Inflater() { inflateEnd(&z_); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  std::string Run(std::string_view input) {
    std::string out;
    std::size_t offset = 0;
    Grow(z_, out, std::max<std::size_t>(input.size() * 4, 256));
    for (;;) {
      Feed(z_, input, offset);
      if (z_.avail_out == 0) {
        if (out.size() >= GZip::kMaxUnpackedBytes) {
          throw GZipError("The gzip stream unpacks to more than " +
                          std::to_string(GZip::kMaxUnpackedBytes) + " bytes");
        }
        Grow(z_, out, std::min(out.size(), GZip::kMaxUnpackedBytes - out.size()));
      }
      const int rc = inflate(&z_, Z_NO_FLUSH);
      if (rc == Z_STREAM_END) break;
      if (rc == Z_BUF_ERROR && z_.avail_in == 0 && offset == input.size()) {
        throw GZipError("The gzip stream is cut short");
      }
      if (rc != Z_OK && rc != Z_BUF_ERROR) {
        throw GZipError(std::string("The data is not a valid gzip stream: ") +
                        (z_.msg != nullptr ? z_.msg : "unknown error"));
      }
    }
    if (z_.avail_in > 0 || offset < input.size()) {
      throw GZipError("Data follows the end of the gzip stream");
    }
    out.resize(out.size() - z_.avail_out);
    return out;
  }

 private:
  z_stream z_{};
};

}  // namespace

std::string GZip::CompressData(std::string_view text) {
  if (text.empty()) return {};
  // Setting a compressor up (a quarter of a megabyte, fresh) costs far more than packing a short
  // text such as a preference's name: each thread keeps one.
  thread_local Deflater deflater;
  return Base64::Encode(deflater.Run(text));
}

std::string GZip::DecompressData(std::string_view packed) {
  if (packed.empty()) return {};
  return Inflater().Run(Base64::Decode(packed));
}

}  // namespace Tarvo::TarvoLibs::Utils

// Protected text of a 4 KB and a 64 KB JSON text (gzip, Base64, TripleDES, Base64) beside the same
// bytes pushed through bare zlib and OpenSSL calls. Two of our paths are timed: Text, the JSON
// text through GZip and Crypto; Value, a save-like record through SerializationHelper, which
// adds writing or reading the JSON (timed alone as Json). After the runs it prints each path's
// time over the bare one.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchRunner.h"
#include "foundation/Crypto.h"
#include "foundation/GZip.h"
#include "foundation/SerializationHelper.h"

namespace {

using Tarvo::TarvoLibs::Utils::Crypto;
using Tarvo::TarvoLibs::Utils::GZip;
using Tarvo::TarvoLibs::Utils::SerializationHelper;

struct Slot {
  bool isChoice = false;
  int choiceNo = 0;
};
// Reflection sees only the members listed here, so a field added to the struct has to be added to
// this list too. The empty first parentheses mean no base classes. The macro stays in the struct's
// own namespace, where the lookup finds it.
BOOST_DESCRIBE_STRUCT(Slot, (), (isChoice, choiceNo))

struct House {
  int houseIndex = 0;
  int storyID = 0;
  json::Array<bool> arrIsTaskCompletedNew;
  std::map<std::string, int> attributes;
  std::vector<std::string> items;
  std::vector<int> selectedChoices;
  json::Array<Slot> lastShownChoiceData;
  int retryCounter = 0;
};
BOOST_DESCRIBE_STRUCT(House, (),
                      (houseIndex, storyID, arrIsTaskCompletedNew, attributes, items,
                       selectedChoices, lastShownChoiceData, retryCounter))

struct Container {
  std::string Version = "1.0.0";
  json::Array<House> Houses;
};
BOOST_DESCRIBE_STRUCT(Container, (), (Version, Houses))

// Houses added until the JSON text reaches `size` bytes.
Container MakeContainer(std::size_t size) {
  // Every value comes from the index, so each run builds the same text and timings stay
  // comparable. House 3, for example, gets storyID 21 % 11 = 10, hp 97 and karma 39.
  Container c;
  // The whole container is written again before each house is added, which is slow but happens
  // only while a fixture is built. The loop stops at the first text of at least `size` bytes, so
  // the text usually runs a little over; a size of 0 adds no house.
  for (int i = 0; SerializationHelper<Container>::SerializeAsJson(c).size() < size; ++i) {
    House h;
    h.houseIndex = i;
    h.storyID = i * 7 % 11;
    h.arrIsTaskCompletedNew = {i % 2 == 0, false, true};
    h.attributes = {{"age", 20 + i % 50}, {"hp", 100 - i % 30}, {"karma", i * 13 % 97}};
    h.items = {"item_" + std::to_string(i % 5), "ring"};
    for (int k = 0; k < 6; ++k) h.selectedChoices.push_back(i * 31 + k * 17);
    h.lastShownChoiceData = {{true, i}, {false, i + 1}, {true, i + 2}, {false, i + 3}};
    h.retryCounter = i % 4;
    c.Houses.push_back(h);
  }
  return c;
}

// The bare path: the same format, with nothing but library calls.
class Raw {
 public:
  // The cipher lookup and the key digest are done once here, so the timed Encode and Decode calls
  // don't pay for them.
  Raw() : cipher_(EVP_CIPHER_fetch(nullptr, "DES-EDE-ECB", nullptr), &EVP_CIPHER_free) {
    const std::string phrase = Tarvo::TarvoLibs::Utils::Crypto::KEY();
    unsigned int n = 0;
    // MD5 yields 16 bytes, exactly the key length of two-key triple DES (DES-EDE).
    EVP_Digest(phrase.data(), phrase.size(), key_, &n, EVP_md5(), nullptr);
  }

  // Sizes for 300 bytes of gzip: the inner Base64 makes 400, the cipher pads to 408, the outer
  // Base64 makes 544. Decode undoes the same four layers in reverse.
  std::string Encode(const std::string& json) const {
    std::string packed = Base64(Deflate(json));
    return Base64(Cipher(packed, true));
  }

  std::string Decode(const std::string& text) const {
    return Inflate(Unbase64(Cipher(Unbase64(text), false)));
  }

 private:
  static std::string Deflate(const std::string& in) {
    z_stream z{};
    // Window bits 31 are 15 for the largest window plus 16 for a gzip header and trailer instead
    // of zlib's. Level, memory level and strategy shape the bytes too, and Fixture compares those
    // with the program's own output.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size, so a single Z_FINISH call has room to end the
    // stream; total_out then trims the buffer.
    std::string out(deflateBound(&z, in.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
  }

  static std::string Inflate(const std::string& in) {
    z_stream z{};
    inflateInit2(&z, 31);
    // Room for a sixteenfold expansion: 4,096 packed bytes may open to 65,536. A text that packs
    // tighter ends in the throw below, as does damaged or cut input, because inflate then doesn't
    // reach Z_STREAM_END.
    std::string out(in.size() * 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    if (inflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("inflate");
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
  }

  static std::string Base64(const std::string& in) {
    // EVP_EncodeBlock also writes a closing NUL, hence the extra byte, which the resize drops. Ten
    // bytes need 4 * 4 = 16 characters plus that one.
    std::string out(4 * ((in.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(in.data()),
                                  static_cast<int>(in.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
  }

  static std::string Unbase64(const std::string& in) {
    std::string out(in.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(in.data()),
                            static_cast<int>(in.size()));
    if (n < 0) throw std::runtime_error("base64");
    // EVP_DecodeBlock counts padding as decoded zero bytes. "QQ==" reports 3, and the two '='
    // bring it down to the one real byte.
    if (!in.empty() && in.back() == '=') n -= in[in.size() - 2] == '=' ? 2 : 1;
    out.resize(static_cast<std::size_t>(n));
    return out;
  }

  std::string Cipher(const std::string& in, bool encrypt) const {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex2(ctx, cipher_.get(), key_, nullptr, encrypt ? 1 : 0, nullptr);
    // Padding adds 1 to 8 bytes, a full block when the input already fills its blocks: 20 bytes
    // become 24, and 16 become 24 as well.
    std::string out(in.size() + 8, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    int n = 0, m = 0;
    EVP_CipherUpdate(ctx, o, &n, reinterpret_cast<const unsigned char*>(in.data()),
                     static_cast<int>(in.size()));
    // Final writes after the n bytes of Update. When decrypting, it checks and strips the padding
    // of the held-back last block, so a wrong key or damaged data usually fails here.
    if (EVP_CipherFinal_ex(ctx, o + n, &m) != 1) throw std::runtime_error("padding");
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(n + m));
    return out;
  }

  std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher_;
  // Sized for the largest digest, though the cipher reads only the first 16 bytes.
  unsigned char key_[EVP_MAX_MD_SIZE]{};
};

struct Fixture {
  // Members are initialized in declaration order, so `container` must stay declared before the two
  // texts made from it. The check guarantees that both paths do the same work byte for byte;
  // without it the ratios would mean little.
  explicit Fixture(std::size_t size)
      : container(MakeContainer(size)),
        json(SerializationHelper<Container>::SerializeAsJson(container)),
        protectedText(SerializationHelper<Container>::Serialize(container)) {
    if (raw.Encode(json) != protectedText || raw.Decode(protectedText) != json) {
      throw std::runtime_error("the bare path does not make the same text");
    }
  }
  Raw raw;
  Container container;
  std::string json;
  std::string protectedText;
};

const Fixture& FixtureOf(std::size_t size) {
  static std::map<std::size_t, std::unique_ptr<Fixture>> fixtures;
  // A fixture is built on the first request for its size and shared by all later benchmarks. The
  // references stay valid as the map grows.
  auto& f = fixtures[size];
  if (!f) f = std::make_unique<Fixture>(size);
  return *f;
}

template <class F>
void Run(benchmark::State& state, F step) {
  // Fetched before the loop, so building it isn't timed.
  const Fixture& f = FixtureOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(step(f));
  // Throughput counts plain JSON bytes for every path and both directions, which keeps the rates
  // comparable.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.json.size()));
}

void ValueEncode(benchmark::State& state) {
  Run(state,
      [](const Fixture& f) { return SerializationHelper<Container>::Serialize(f.container); });
}
void TextEncode(benchmark::State& state) {
  Run(state, [](const Fixture& f) {
    return SerializationHelper<Container>::CompressAndEncryptData(f.json);
  });
}
void RawEncode(benchmark::State& state) {
  Run(state, [](const Fixture& f) { return f.raw.Encode(f.json); });
}
void ValueDecode(benchmark::State& state) {
  Run(state, [](const Fixture& f) {
    return SerializationHelper<Container>::Deserialize(f.protectedText);
  });
}
void TextDecode(benchmark::State& state) {
  Run(state,
      [](const Fixture& f) { return GZip::DecompressData(Crypto::Decrypt(f.protectedText)); });
}
void RawDecode(benchmark::State& state) {
  Run(state, [](const Fixture& f) { return f.raw.Decode(f.protectedText); });
}

void JsonEncode(benchmark::State& state) {
  Run(state, [](const Fixture& f) { return json::Serializer::Write(f.container); });
}
void JsonDecode(benchmark::State& state) {
  Run(state, [](const Fixture& f) { return json::Serializer::Read<Container>(f.json); });
}

BENCHMARK(JsonEncode)->Arg(4096)->Arg(65536);
BENCHMARK(JsonDecode)->Arg(4096)->Arg(65536);
BENCHMARK(ValueEncode)->Arg(4096)->Arg(65536);
BENCHMARK(TextEncode)->Arg(4096)->Arg(65536);
BENCHMARK(RawEncode)->Arg(4096)->Arg(65536);
BENCHMARK(ValueDecode)->Arg(4096)->Arg(65536);
BENCHMARK(TextDecode)->Arg(4096)->Arg(65536);
BENCHMARK(RawDecode)->Arg(4096)->Arg(65536);

}  // namespace

int main(int argc, char** argv) {
  const std::map<std::string, double> times = bench::RunBenchmarks(argc, argv);
  std::printf("\ntime over the bare zlib + OpenSSL path (target within 1.3x):\n");
  for (const char* path : {"Text", "Value", "Json"}) {
    for (const char* direction : {"Encode", "Decode"}) {
      for (const char* size : {"4096", "65536"}) {
        // Rebuilds the registered names, such as "TextEncode/4096"; a size added to the
        // registrations needs adding to the list above as well.
        const std::string suffix = std::string(direction) + "/" + size;
        const auto ours = times.find(path + suffix);
        const auto bare = times.find("Raw" + suffix);
        // A command-line filter can leave out either side; such a pair gets no row.
        if (ours == times.end() || bare == times.end()) continue;
        std::printf("  %-5s %s %6s bytes: %.2fx\n", path, direction, size,
                    ours->second / bare->second);
      }
    }
  }
  return 0;
}

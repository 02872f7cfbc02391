/*
 * Random's calls go to a single process-wide source, made on first use from the system's random
 * device. Seed and SetSource replace it whole, so the old sequence ends there.
 */
#include "engine/Random.h"

#include <random>

namespace engine {
namespace {

class Generator : public RandomSource {
 public:
  explicit Generator(uint64_t seed) : engine_(seed) {}
  double Value() override { return Next(); }
  void Values(std::span<float> out) override {
    for (float& value : out) value = static_cast<float>(Next());
  }
  int Range(int min, int max) override {
    if (max <= min) return min;
    // Subtracted in 64 bits, since max - min can overflow an int: from -2147483648 to 2147483647
    // the span is 4294967295.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // limit is a multiple of span. For span 10 it is 18446744073709551610, so the six highest
    // draws are repeated; otherwise the remainders 0 to 5 would come up slightly more often.
    uint64_t r;
    do {
      r = engine_();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
  }

 private:
  double Next() {
    // 53 random bits over 2^53 - 1 reach both 0 and 1.
    return static_cast<double>(engine_() >> 11) / static_cast<double>((uint64_t{1} << 53) - 1);
  }

  std::mt19937_64 engine_;
};

std::unique_ptr<RandomSource>& Source() {
  static std::unique_ptr<RandomSource> source = Random::MakeGenerator(std::random_device{}());
  return source;
}

}  // namespace

std::unique_ptr<RandomSource> Random::MakeGenerator(uint64_t seed) {
  return std::make_unique<Generator>(seed);
}

void Random::Seed(uint64_t seed) { Source() = MakeGenerator(seed); }

float Random::Value() { return static_cast<float>(Source()->Value()); }

void Random::Values(std::span<float> out) { Source()->Values(out); }

int Random::Range(int minInclusive, int maxExclusive) {
  return Source()->Range(minInclusive, maxExclusive);
}

// A draw of 0.25 between 2 and 6 gives 2 + 0.25 * 4 = 3.
float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + static_cast<float>(Source()->Value()) * (maxInclusive - minInclusive);
}

void Random::SetSource(std::unique_ptr<RandomSource> source) {
  Source() = source ? std::move(source) : MakeGenerator(0);
}

}  // namespace engine

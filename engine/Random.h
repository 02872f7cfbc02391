// Random is the engine's random generator, shared by the whole game: a uniform real in [0, 1]
// with both ends possible, uniform ints in a half-open range and reals in a closed one. It is
// seeded once at start-up (the --seed flag makes a run reproducible); tests may put a scripted
// source in its place. Main thread only; holds the process-wide source.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace engine {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Uniform in [0, 1], both ends possible.
  virtual double Value() = 0;
  // Uniform in [min, max); min when max <= min.
  virtual int Range(int min, int max) = 0;
  // Fills `out` with what as many calls of Value give, in order, as floats.
  virtual void Values(std::span<float> out) {
    for (float& value : out) value = static_cast<float>(Value());
  }
};

class Random {
 public:
  static void Seed(uint64_t seed);
  static float Value();
  // The same as as many calls of Value, in order: for a long run of keys.
  static void Values(std::span<float> out);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  // Replaces the source; none puts back a seeded generator (seed 0).
  static void SetSource(std::unique_ptr<RandomSource> source);

  // The default source: a 64-bit Mersenne twister.
  static std::unique_ptr<RandomSource> MakeGenerator(uint64_t seed);
};

}  // namespace engine

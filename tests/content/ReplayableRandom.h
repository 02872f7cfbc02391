// ReplayableRandom is the engine's seeded generator together with the record of every call made
// of it, so that a search can come back to any point of a life's random stream: a new source made
// from a record replays the same calls and stands where the old one stood. Test helper, one
// thread; the engine's Random owns the source once it is set.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Random.h"

namespace contenttest {

class ReplayableRandom : public engine::RandomSource {
 public:
  // A run of `values` real draws, or (values 0) one integer draw in [min, max).
  struct Call {
    std::uint32_t values = 0;
    int min = 0;
    int max = 0;
  };
  struct Trail {
    std::uint64_t seed = 0;
    std::vector<Call> calls;
  };

  explicit ReplayableRandom(Trail trail);

  double Value() override;
  int Range(int min, int max) override;
  const Trail& GetTrail() const { return trail_; }

 private:
  std::unique_ptr<engine::RandomSource> generator_;
  Trail trail_;
};

}  // namespace contenttest

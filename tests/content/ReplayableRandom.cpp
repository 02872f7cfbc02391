/*
 * Brings a seeded generator to the end of a given record, then passes draws on to it while
 * extending that record.
 */
#include "tests/content/ReplayableRandom.h"

#include <utility>

namespace contenttest {

ReplayableRandom::ReplayableRandom(Trail trail)
    : generator_(engine::Random::MakeGenerator(trail.seed)), trail_(std::move(trail)) {
  for (const Call& call : trail_.calls) {
    if (call.values == 0) generator_->Range(call.min, call.max);
    for (std::uint32_t i = 0; i < call.values; ++i) generator_->Value();
  }
}

double ReplayableRandom::Value() {
  // Consecutive real draws share an entry: Value, Value, Range(0, 4), Value is recorded as 2
  // values, the range, 1 value.
  if (trail_.calls.empty() || trail_.calls.back().values == 0) trail_.calls.push_back({});
  ++trail_.calls.back().values;
  return generator_->Value();
}

int ReplayableRandom::Range(int min, int max) {
  trail_.calls.push_back({0, min, max});
  return generator_->Range(min, max);
}

}  // namespace contenttest

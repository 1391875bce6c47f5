/*
 * Supplies random draws from two sources behind one interface: the engine's global generator, or a
 * seeded one. The seeded path turns raw 32-bit engine outputs into integers by throwing away those
 * that would favour some results, and builds its floats from the 31-bit draw. Since a draw may
 * consume several outputs, a sequence repeats only if the same calls are made in the same order.
 */
#include "foundation/collections/random_provider.h"

#include <stdexcept>

#include "host/math/random.h"

namespace fernwake::foundation {

EngineRandomProvider EngineRandomProvider::Instance;

int EngineRandomProvider::Range(int minInclusive, int maxExclusive) {
  return host::Random::Range(minInclusive, maxExclusive);
}

float EngineRandomProvider::Range(float minInclusive, float maxInclusive) {
  return host::Random::Range(minInclusive, maxInclusive);
}

float EngineRandomProvider::Range() { return host::Random::Value(); }

PseudoRandom::PseudoRandom(int32_t seed) : engine_(static_cast<uint32_t>(seed)) {}

int PseudoRandom::Next() {
  // 31 bits, rejecting the single value 2^31 - 1 so the result stays below it without bias.
  for (;;) {
    uint32_t bits = static_cast<uint32_t>(engine_()) >> 1;
    if (bits != 0x7FFFFFFFu) return static_cast<int>(bits);
  }
}

int PseudoRandom::Next(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, because the width of the full int range, 4294967295, does not fit
  // an int.
  const uint64_t width =
      static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - static_cast<int64_t>(minInclusive));
  // Rejection sampling over 32-bit draws keeps every value equally likely.
  const uint64_t span = uint64_t{1} << 32;
  // For width 3 the remainder of 2^32 is 1, so limit is 4294967295 and just the top output is
  // drawn again.
  const uint64_t limit = span - (span % width);
  for (;;) {
    uint64_t v = static_cast<uint32_t>(engine_());
    if (v < limit) {
      return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(v % width));
    }
  }
}

SystemRandomProvider::SystemRandomProvider(int32_t seed) : _rng(std::make_shared<PseudoRandom>(seed)) {}

SystemRandomProvider::SystemRandomProvider(std::shared_ptr<PseudoRandom> rng) : _rng(std::move(rng)) {
  // The draws dereference _rng unchecked, so null is refused here.
  if (_rng == nullptr) throw std::invalid_argument("rng");
}

int SystemRandomProvider::Range(int minInclusive, int maxExclusive) {
  return _rng->Next(minInclusive, maxExclusive);
}

float SystemRandomProvider::Range(float minInclusive, float maxInclusive) {
  const float t = static_cast<float>(NextDoubleInclusive());
  return (maxInclusive - minInclusive) * t + minInclusive;
}

float SystemRandomProvider::Range() { return static_cast<float>(NextDoubleInclusive()); }

double SystemRandomProvider::NextDoubleInclusive() {
  constexpr double kStep = 1.0 / 2147483646.0;  // 4.656612877414201e-10
  return static_cast<double>(_rng->Next()) * kStep;
}

}  // namespace fernwake::foundation

#pragma once
// Random sources for the collection queries. Game code passes no source and so draws from the
// engine's global random state; the seeded provider exists for reproducible sequences.

#include <cstdint>
#include <memory>
#include <random>

namespace fernwake::foundation {

// The draws every random collection query makes, in the engine's conventions.
class IRandomProvider {
 public:
  virtual ~IRandomProvider() = default;
  // A value from minInclusive up to but not including maxExclusive.
  virtual int Range(int minInclusive, int maxExclusive) = 0;
  // A value from minInclusive to maxInclusive, both ends included.
  virtual float Range(float minInclusive, float maxInclusive) = 0;
  // A value from 0 to 1, both ends included.
  virtual float Range() = 0;
};

// Forwards every draw to the engine's global random source (host::Random).
class EngineRandomProvider final : public IRandomProvider {
 public:
  constexpr EngineRandomProvider() = default;
  int Range(int minInclusive, int maxExclusive) override;
  float Range(float minInclusive, float maxInclusive) override;
  float Range() override;

  // The one shared instance: the source of every query that is given no provider.
  static EngineRandomProvider Instance;
};

// The provider to use for an optional argument: the given one, else the engine's.
inline IRandomProvider& ResolveRandomProvider(IRandomProvider* randomProvider) {
  return randomProvider != nullptr ? *randomProvider : EngineRandomProvider::Instance;
}

// A seeded pseudo-random generator with a bounded integer draw and a non-negative integer draw.
// Deterministic for a seed on every platform (the engine output is fully specified).
// Virtual so that a test can stand in a generator with chosen draws.
class PseudoRandom {
 public:
  explicit PseudoRandom(int32_t seed);
  virtual ~PseudoRandom() = default;
  // A value in [minInclusive, maxExclusive); answers minInclusive when the range is empty.
  virtual int Next(int minInclusive, int maxExclusive);
  // A value from 0 to 2147483646.
  virtual int Next();

 private:
  std::mt19937 engine_;
};

// Draws from a seeded generator, either its own or one shared with other users.
class SystemRandomProvider final : public IRandomProvider {
 public:
  explicit SystemRandomProvider(int32_t seed);
  explicit SystemRandomProvider(std::shared_ptr<PseudoRandom> rng);

  int Range(int minInclusive, int maxExclusive) override;
  float Range(float minInclusive, float maxInclusive) override;
  float Range() override;
  // n / 2147483646 for the generator's next non-negative draw n: 0 and 1 are both reachable.
  double NextDoubleInclusive();

 private:
  std::shared_ptr<PseudoRandom> _rng;
};

}  // namespace fernwake::foundation

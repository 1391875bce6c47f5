#pragma once
// The engine's global random source and a seeded generator. Draws follow the engine's rules:
// an integer range excludes its upper end, a float range includes both ends.

#include <cstdint>
#include <memory>
#include <random>

namespace host {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A value in [min, max); answers min when max <= min.
  virtual int Range(int min, int max) = 0;
  // A value in [min, max], both ends included (the ends may be given in either order).
  virtual float Range(float min, float max) = 0;
  // A value in [0, 1], both ends included.
  virtual float Value() = 0;
  // A whole number in [min, max], both ends included, uniform over any 64-bit range; answers min
  // when max <= min. This default builds it from 16-bit integer draws.
  virtual int64_t RangeInclusive(int64_t min, int64_t max);
};

// A deterministic generator for a given seed.
class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(uint32_t seed);
  int Range(int min, int max) override;
  float Range(float min, float max) override;
  float Value() override;
  int64_t RangeInclusive(int64_t min, int64_t max) override;

 private:
  std::mt19937 engine_;
};

// The process-wide source every draw without an explicit provider uses.
class Random {
 public:
  static int Range(int min, int max) { return Global().Range(min, max); }
  static float Range(float min, float max) { return Global().Range(min, max); }
  static float Value() { return Global().Value(); }
  static int64_t RangeInclusive(int64_t min, int64_t max) { return Global().RangeInclusive(min, max); }
  // Reseeds the global source.
  static void InitState(uint32_t seed);
  static RandomSource& Global();
  // Tests put a scripted source in place; nullptr restores the default one.
  static void SetGlobalForTesting(RandomSource* source);
};

}  // namespace host

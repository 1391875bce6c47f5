#pragma once
// A random source that replays scripted answers and records every draw it was asked for, so tests
// can check both what a random operation drew and what it did with the answers. Put it in place of
// the engine's global source with ScopedGlobalRandom.

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <vector>

#include "host/math/random.h"

namespace fernwake::testing {

class ScriptedRandom final : public host::RandomSource {
 public:
  enum class DrawKind { Int, Float, Unit };

  struct Draw {
    DrawKind kind;
    float min;  // the requested bounds (integer bounds converted); 0 and 1 for a unit draw
    float max;
    bool operator==(const Draw&) const = default;
  };

  // Answers for the integer draws, in order.
  ScriptedRandom& Ints(std::initializer_list<int> values);
  // Answers for the float range draws and the unit draws, in order (one shared queue).
  ScriptedRandom& Floats(std::initializer_list<float> values);

  int Range(int min, int max) override;
  float Range(float min, float max) override;
  float Value() override;

  const std::vector<Draw>& Draws() const { return draws_; }
  // The upper bounds of the integer draws made, in order.
  std::vector<int> IntUpperBounds() const;
  std::size_t DrawCount() const { return draws_.size(); }
  void ClearDraws() { draws_.clear(); }

 private:
  std::deque<int> ints_;
  std::deque<float> floats_;
  std::vector<Draw> draws_;
};

// Puts a source in place of the engine's global random source for the scope's lifetime.
class ScopedGlobalRandom {
 public:
  explicit ScopedGlobalRandom(host::RandomSource& source) { host::Random::SetGlobalForTesting(&source); }
  ~ScopedGlobalRandom() { host::Random::SetGlobalForTesting(nullptr); }
  ScopedGlobalRandom(const ScopedGlobalRandom&) = delete;
  ScopedGlobalRandom& operator=(const ScopedGlobalRandom&) = delete;
};

}  // namespace fernwake::testing

#include "host/math/random.h"

namespace host {
namespace {

constexpr uint32_t kUnitSteps = (1u << 24) - 1;  // 24 bits: every step is exact in a float

std::unique_ptr<SeededRandom>& DefaultSource() {
  static std::unique_ptr<SeededRandom> source = std::make_unique<SeededRandom>(std::random_device{}());
  return source;
}

RandomSource*& Override() {
  static RandomSource* source = nullptr;
  return source;
}

}  // namespace

int64_t RandomSource::RangeInclusive(int64_t min, int64_t max) {
  if (max <= min) return min;
  // Unsigned arithmetic: the width of any 64-bit range fits, and wrapping back into int64_t is defined.
  const uint64_t width = static_cast<uint64_t>(max) - static_cast<uint64_t>(min);
  auto bits = [this] {
    uint64_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 16) | (static_cast<uint64_t>(Range(0, 1 << 16)) & 0xFFFFu);
    return value;
  };
  if (width == UINT64_MAX) return static_cast<int64_t>(bits());
  const uint64_t span = width + 1;
  // Draws below 2^64 mod span would favour the low values: draw again (a bounded number of times,
  // so that a source answering one value forever cannot hang the caller).
  const uint64_t reject = (uint64_t{0} - span) % span;
  uint64_t value = bits();
  for (int attempt = 0; value < reject && attempt < 64; ++attempt) value = bits();
  return static_cast<int64_t>(static_cast<uint64_t>(min) + value % span);
}

SeededRandom::SeededRandom(uint32_t seed) : engine_(seed) {}

int SeededRandom::Range(int min, int max) {
  if (max <= min) return min;
  // Width as unsigned 64-bit so that the full int range cannot overflow.
  uint64_t width = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  std::uniform_int_distribution<uint64_t> dist(0, width - 1);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(dist(engine_)));
}

int64_t SeededRandom::RangeInclusive(int64_t min, int64_t max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int64_t> dist(min, max);
  return dist(engine_);
}

float SeededRandom::Value() {
  uint32_t bits = static_cast<uint32_t>(engine_()) >> 8;  // 24 bits
  return static_cast<float>(bits) / static_cast<float>(kUnitSteps);
}

float SeededRandom::Range(float min, float max) {
  float t = Value();
  return min + (max - min) * t;
}

void Random::InitState(uint32_t seed) { DefaultSource() = std::make_unique<SeededRandom>(seed); }

RandomSource& Random::Global() {
  if (Override() != nullptr) return *Override();
  return *DefaultSource();
}

void Random::SetGlobalForTesting(RandomSource* source) { Override() = source; }

}  // namespace host

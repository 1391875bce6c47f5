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

SeededRandom::SeededRandom(uint32_t seed) : engine_(seed) {}

int SeededRandom::Range(int min, int max) {
  if (max <= min) return min;
  // Width as unsigned 64-bit so that the full int range cannot overflow.
  uint64_t width = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  std::uniform_int_distribution<uint64_t> dist(0, width - 1);
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(dist(engine_)));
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

#include "host/math/guid.h"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <random>

#include "host/text/hex.h"

namespace host {
namespace {

struct Seeded {
  std::mutex mutex;
  std::unique_ptr<std::mt19937_64> engine;
  // Random bytes drawn from the system's generator a block at a time: one draw for each id cost a
  // tenth of a park's load, which names each of its 3,000 roads anew. Each byte is handed out once.
  std::array<uint8_t, 4096> drawn{};
  size_t used = sizeof(drawn);
};

Seeded& S() {
  static Seeded seeded;
  return seeded;
}

}  // namespace

void SeedGuids(uint32_t seed) {
  std::lock_guard lock(S().mutex);
  // Mixed with a constant of its own, so that the sequence differs from the game's random source
  // seeded with the same number.
  std::seed_seq sequence{seed, 0x47554944u};
  S().engine = std::make_unique<std::mt19937_64>(sequence);
}

void UnseedGuids() {
  std::lock_guard lock(S().mutex);
  S().engine.reset();
}

std::string NewGuid() {
  std::array<uint8_t, 16> bytes{};
  bool drawn = false;
  {
    std::lock_guard lock(S().mutex);
    Seeded& s = S();
    if (s.engine) {
      for (size_t i = 0; i < bytes.size(); i += 8) {
        const uint64_t word = (*s.engine)();
        for (size_t b = 0; b < 8; ++b) bytes[i + b] = static_cast<uint8_t>(word >> (8 * b));
      }
      drawn = true;
    } else {
      // A failed refill leaves the block spent, so the bytes come from the device below.
      if (s.used + bytes.size() > s.drawn.size() &&
          RAND_bytes(s.drawn.data(), static_cast<int>(s.drawn.size())) == 1)
        s.used = 0;
      if (s.used + bytes.size() <= s.drawn.size()) {
        const auto from = s.drawn.begin() + static_cast<std::ptrdiff_t>(s.used);
        std::copy_n(from, bytes.size(), bytes.begin());
        // Handed out: nothing of an id stays behind in the block.
        std::fill_n(from, bytes.size(), uint8_t{0});
        s.used += bytes.size();
        drawn = true;
      }
    }
  }
  if (!drawn) {
    std::random_device device;
    for (auto& b : bytes) b = static_cast<uint8_t>(device() & 0xFF);
  }
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  // Written into a buffer of its final size and made a text once: a park's load names thousands
  // of roads, and appending the 36 characters one by one cost more than drawing the bytes.
  std::array<char, 36> text{};
  char* at = text.data();
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) *at++ = '-';
    at = WriteHexByte(at, bytes[i], HexLetters::Lower);
  }
  return std::string(text.data(), text.size());
}

}  // namespace host

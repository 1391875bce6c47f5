/*
 * Computes SHA-256 over data that arrives in pieces of any size. Input is cut into 64-byte blocks:
 * whole blocks are hashed straight from the caller's memory, while leftovers wait in a pending
 * buffer for the next call. Each block updates the eight-word state, through the processor's SHA
 * instructions when they are present and enabled, else through portable code. Asking for the hash
 * pads and closes the hasher, after which no data can be added.
 */
#include "foundation/files/sha256.h"

#include <atomic>
#include <cstring>
#include <stdexcept>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace fernwake::foundation {

const std::array<uint32_t, 64> Sha256::K = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

Sha256::Sha256()
    : _h{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256::ProcessBlock(const uint8_t* block) {
  for (int t = 0; t < 16; ++t) {
    // Words are read most significant byte first, whatever the machine's own order: bytes 61 62 63
    // 80 give 0x61626380.
    _uintBuffer[t] = (uint32_t{block[4 * t]} << 24) | (uint32_t{block[4 * t + 1]} << 16) |
                     (uint32_t{block[4 * t + 2]} << 8) | uint32_t{block[4 * t + 3]};
  }
  uint32_t w[64];
  for (int t = 0; t < 16; ++t) w[t] = _uintBuffer[t];
  for (int t = 16; t < 64; ++t) w[t] = sigma1(w[t - 2]) + w[t - 7] + sigma0(w[t - 15]) + w[t - 16];
  uint32_t a = _h[0], b = _h[1], c = _h[2], d = _h[3], e = _h[4], f = _h[5], g = _h[6], h = _h[7];
  for (int t = 0; t < 64; ++t) {
    uint32_t t1 = h + Sigma1(e) + Ch(e, f, g) + K[t] + w[t];
    uint32_t t2 = Sigma0(a) + Maj(a, b, c);
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // The state from before the block is added back in, so every block depends on all those before
  // it.
  _h[0] += a;
  _h[1] += b;
  _h[2] += c;
  _h[3] += d;
  _h[4] += e;
  _h[5] += f;
  _h[6] += g;
  _h[7] += h;
}

namespace {

#if defined(__x86_64__)
// The SHA bit alone is not enough, since the block routine also uses SSSE3 byte shuffles and
// SSE4.1 blends. A processor without the queried leaf counts as unsupported.
bool HasShaInstructions() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  const bool sha = (ebx >> 29) & 1;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  const bool ssse3 = (ecx >> 9) & 1, sse41 = (ecx >> 19) & 1;
  return sha && ssse3 && sse41;
}

// The same rounds as ProcessBlock, four at a time in the processor's SHA instructions. The state
// is kept in the order the instructions want (ABEF, CDGH) while the blocks run.
__attribute__((target("sha,sse4.1,ssse3"))) void ShaInstructionBlocks(std::array<uint32_t, 8>& h,
                                                                      const uint32_t* k, const uint8_t* data,
                                                                      size_t count) {
  // Reverses the bytes inside each 32-bit lane, turning the big-endian message into native words.
  const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h.data()));
  __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h.data() + 4));
  const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
  const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
  __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
  for (; count > 0; --count, data += 64) {
    const __m128i abefBefore = abef, cdghBefore = cdgh;
    // A ring of the last four vectors, 16 schedule words in all; w[i & 3] overwrites the oldest
    // once it has been used.
    __m128i w[4];
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i) {
      __m128i m;
      if (i < 4) {
        m = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byteSwap);
      } else {
        m = _mm_sha256msg1_epu32(w[(i - 4) & 3], w[(i - 3) & 3]);
        // Shifting the two newest vectors by one lane yields the four words that w[t - 7] supplies
        // in ProcessBlock.
        m = _mm_add_epi32(m, _mm_alignr_epi8(w[(i - 1) & 3], w[(i - 2) & 3], 4));
        m = _mm_sha256msg2_epu32(m, w[(i - 1) & 3]);
      }
      w[i & 3] = m;
      __m128i t = _mm_add_epi32(m, _mm_loadu_si128(reinterpret_cast<const __m128i*>(k + 4 * i)));
      // Each instruction runs two rounds on the low two lanes of t and returns the new ABEF, while
      // the old ABEF serves as the new CDGH. The variables therefore swap roles here and swap back
      // after the second call, with the shuffle bringing down the upper two lanes in between.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, t);
      t = _mm_shuffle_epi32(t, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, t);
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }
  // Undoes the repacking done on entry, so h is stored in plain a to h order and the portable code
  // can continue from it.
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  dcba = _mm_blend_epi16(feba, dchg, 0xF0);
  hgfe = _mm_alignr_epi8(dchg, feba, 8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(h.data()), dcba);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(h.data() + 4), hgfe);
}
#else
bool HasShaInstructions() { return false; }
#endif

// One switch for the whole process, set from the processor's abilities on first use.
std::atomic<bool>& UseSha() {
  static std::atomic<bool> use{HasShaInstructions()};
  return use;
}

}  // namespace

// Returns the previous setting, so a caller can restore it. Asking for true has no effect on a
// processor that lacks the instructions.
bool Sha256::UseShaInstructions(bool use) { return UseSha().exchange(use && HasShaInstructions()); }

void Sha256::ProcessBlocks(const uint8_t* blocks, size_t count) {
#if defined(__x86_64__)
  // Relaxed order is enough because the flag only picks a path and publishes no other data.
  if (UseSha().load(std::memory_order_relaxed)) {
    ShaInstructionBlocks(_h, K.data(), blocks, count);
    return;
  }
#endif
  for (size_t i = 0; i < count; ++i) ProcessBlock(blocks + 64 * i);
}

void Sha256::AddData(std::span<const uint8_t> data, size_t offset, size_t length) {
  if (_closed) throw std::logic_error("Adding data to a closed hasher.");
  // Written as a subtraction because offset + length could wrap around and pass the test.
  if (offset > data.size() || length > data.size() - offset)
    throw std::out_of_range("Sha256: offset and length lie outside the data");
  if (length == 0) return;
  const uint8_t* p = data.data() + offset;
  _bitsProcessed += static_cast<uint64_t>(length) * 8;
  while (length > 0) {
    // With 10 bytes pending and 200 new ones, 54 complete the pending block, 128 are hashed in
    // place as two blocks, and 18 are left pending.
    if (_pendingBlockOff == 0 && length >= 64) {
      const size_t blocks = length / 64;
      ProcessBlocks(p, blocks);
      p += 64 * blocks;
      length -= 64 * blocks;
      continue;
    }
    size_t take = std::min(length, 64 - _pendingBlockOff);
    std::memcpy(_pendingBlock.data() + _pendingBlockOff, p, take);
    _pendingBlockOff += take;
    p += take;
    length -= take;
    if (_pendingBlockOff == 64) {
      ProcessBlocks(_pendingBlock.data(), 1);
      _pendingBlockOff = 0;
    }
  }
}

const std::array<uint32_t, 8>& Sha256::GetHashUInt32() {
  if (!_closed) {
    uint64_t bits = _bitsProcessed;
    // A full buffer is always flushed by AddData, so at least one byte is free for the marker.
    _pendingBlock[_pendingBlockOff++] = 0x80;
    // The last 8 bytes are reserved for the length. With 55 bytes pending the marker ends at 56
    // and one block suffices; with 56 it ends at 57, so a zero-filled block goes first and the
    // length follows in another.
    if (_pendingBlockOff > 56) {
      std::memset(_pendingBlock.data() + _pendingBlockOff, 0, 64 - _pendingBlockOff);
      ProcessBlock(_pendingBlock.data());
      _pendingBlockOff = 0;
    }
    std::memset(_pendingBlock.data() + _pendingBlockOff, 0, 56 - _pendingBlockOff);
    // The length is counted in bits, highest byte first: a 3-byte message stores 24 in the last
    // byte.
    for (int i = 0; i < 8; ++i) _pendingBlock[56 + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    ProcessBlock(_pendingBlock.data());
    _pendingBlockOff = 0;
    // Further calls skip the padding and return the same state.
    _closed = true;
  }
  return _h;
}

std::array<uint8_t, 32> Sha256::GetHash() {
  const auto& h = GetHashUInt32();
  std::array<uint8_t, 32> out{};
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<uint8_t>(h[i] >> (24 - 8 * j));
  return out;
}

std::array<uint8_t, 32> Sha256::HashBytes(std::initializer_list<std::span<const uint8_t>> items) {
  Sha256 hasher;
  // Items are hashed as one continuous message with no separators, so "ab" followed by "c" gives
  // the digest of "abc".
  for (const auto& item : items) hasher.AddData(item, 0, item.size());
  return hasher.GetHash();
}

std::vector<uint8_t> Sha256::HashToBytes(std::initializer_list<std::span<const uint8_t>> items) {
  auto digest = HashBytes(items);
  return std::vector<uint8_t>(digest.begin(), digest.end());
}

}  // namespace fernwake::foundation

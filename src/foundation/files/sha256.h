#pragma once
// Incremental SHA-256 (FIPS 180-4). Its digests are kept with the save files, so the hasher is
// our own code with a fixed layout; it is checked against libcrypto in the tests.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace fernwake::foundation {

class Sha256 {
 public:
  Sha256();

  // Hashes `length` bytes of `data` from `offset`. Throws std::logic_error "Adding data to a
  // closed hasher." once the hash has been read, std::out_of_range for a range outside `data`.
  void AddData(std::span<const uint8_t> data, size_t offset, size_t length);

  // The 8 state words; the first call finalises the hash and closes the hasher.
  const std::array<uint32_t, 8>& GetHashUInt32();
  // The 32-byte digest, each state word big-endian.
  std::array<uint8_t, 32> GetHash();

  // The digest of the concatenation of the items.
  static std::array<uint8_t, 32> HashBytes(std::initializer_list<std::span<const uint8_t>> items);
  static std::vector<uint8_t> HashToBytes(std::initializer_list<std::span<const uint8_t>> items);

  static const std::array<uint32_t, 64> K;

  // Whether whole blocks go through the processor's SHA instructions where it has them (the
  // default); false forces the portable rounds. Returns the previous setting. For tests, which
  // check both against libcrypto.
  static bool UseShaInstructions(bool use);

  static uint32_t ROTL(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
  static uint32_t ROTR(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
  static uint32_t Ch(uint32_t x, uint32_t y, uint32_t z) { return (x & y) ^ (~x & z); }
  static uint32_t Maj(uint32_t x, uint32_t y, uint32_t z) { return (x & y) ^ (x & z) ^ (y & z); }
  static uint32_t Sigma0(uint32_t x) { return ROTR(x, 2) ^ ROTR(x, 13) ^ ROTR(x, 22); }
  static uint32_t Sigma1(uint32_t x) { return ROTR(x, 6) ^ ROTR(x, 11) ^ ROTR(x, 25); }
  static uint32_t sigma0(uint32_t x) { return ROTR(x, 7) ^ ROTR(x, 18) ^ (x >> 3); }
  static uint32_t sigma1(uint32_t x) { return ROTR(x, 17) ^ ROTR(x, 19) ^ (x >> 10); }

 private:
  void ProcessBlock(const uint8_t* block);
  // `count` consecutive 64-byte blocks.
  void ProcessBlocks(const uint8_t* blocks, size_t count);

  std::array<uint8_t, 64> _pendingBlock{};
  std::array<uint32_t, 16> _uintBuffer{};
  std::array<uint32_t, 8> _h;
  size_t _pendingBlockOff = 0;
  uint64_t _bitsProcessed = 0;
  bool _closed = false;
};

}  // namespace fernwake::foundation

/*
 * Compares Sha256 with published digests and with libcrypto over many lengths, ways of splitting
 * the input and both block functions. Hex makes digests readable, Bytes produces repeatable input
 * and Reference supplies the expected value. A hasher takes data until its hash is read and is
 * closed from then on.
 */
#include "foundation/files/sha256.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <random>

namespace fernwake::foundation {
namespace {

std::string Hex(std::span<const uint8_t> bytes) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (uint8_t b : bytes) {
    // The high half of the byte comes first, so 0xBA becomes "ba".
    s.push_back(digits[b >> 4]);
    s.push_back(digits[b & 15]);
  }
  return s;
}

std::array<uint8_t, 32> Reference(std::span<const uint8_t> data) {
  std::array<uint8_t, 32> out{};
  SHA256(data.data(), data.size(), out.data());
  return out;
}

std::vector<uint8_t> Bytes(size_t n) {
  // Seeding with the length gives the same bytes for the same n on every run, so a failure can be
  // repeated.
  std::mt19937 rng(static_cast<unsigned>(n));
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

TEST(Sha256Test, StandardDigests) {
  const std::string abc = "abc";
  auto span = std::span(reinterpret_cast<const uint8_t*>(abc.data()), abc.size());
  EXPECT_EQ(Hex(Sha256::HashBytes({span})), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Hex(Sha256::HashBytes({})), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(Sha256Test, MatchesLibcryptoAtBlockEdges) {
  // Both block functions: the processor's SHA instructions (where it has them) and the portable
  // rounds. 55 bytes leave room for the length in the last block, 56 need an extra block.
  for (bool instructions : {true, false}) {
    // The switch returns the previous setting, which is put back after the loop so that other
    // tests keep their block function.
    const bool before = Sha256::UseShaInstructions(instructions);
    // 119 and 120 repeat the edge one block later: 119 bytes, one marker byte and eight length
    // bytes fill 128 exactly, while 120 need a third block.
    for (size_t n : {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 1000, 100000}) {
      std::vector<uint8_t> data = Bytes(n);
      EXPECT_EQ(Sha256::HashBytes({data}), Reference(data)) << n << (instructions ? " with" : " without");
    }
    Sha256::UseShaInstructions(before);
  }
}

TEST(Sha256Test, PiecesGiveTheSameDigest) {
  std::vector<uint8_t> data = Bytes(1000);
  for (size_t piece : {1, 63, 64, 65}) {
    Sha256 hasher;
    // The last piece is cut to what remains: pieces of 63 cover 945 bytes in 15 rounds and leave
    // 55.
    for (size_t off = 0; off < data.size(); off += piece) hasher.AddData(data, off, std::min(piece, data.size() - off));
    EXPECT_EQ(hasher.GetHash(), Reference(data)) << piece;
  }
  std::vector<uint8_t> a(data.begin(), data.begin() + 300), b(data.begin() + 300, data.end());
  auto whole = Reference(data);
  EXPECT_EQ(Sha256::HashToBytes({a, b}), std::vector<uint8_t>(whole.begin(), whole.end()));
}

TEST(Sha256Test, ClosedAfterTheHashIsRead) {
  std::vector<uint8_t> data = Bytes(10);
  Sha256 hasher;
  hasher.AddData(data, 2, 5);
  auto first = hasher.GetHash();
  EXPECT_EQ(hasher.GetHash(), first);
  // Offset 2 and length 5 select bytes 2 to 6.
  EXPECT_EQ(first, Reference(std::span(data).subspan(2, 5)));
  try {
    hasher.AddData(data, 0, 1);
    FAIL() << "no exception";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Adding data to a closed hasher.");
  }
}

TEST(Sha256Test, RangeOutsideTheDataIsRefused) {
  std::vector<uint8_t> data = Bytes(10);
  Sha256 hasher;
  EXPECT_THROW(hasher.AddData(data, 8, 3), std::out_of_range);
  EXPECT_THROW(hasher.AddData(data, 11, 0), std::out_of_range);
  // 1 + SIZE_MAX wraps round to 0, so a check that simply adds offset and length would let this
  // through.
  EXPECT_THROW(hasher.AddData(data, 1, SIZE_MAX), std::out_of_range);
  // Refused calls must leave the hasher as it was, so the digest is that of no data.
  EXPECT_EQ(hasher.GetHash(), Reference({}));
}

}  // namespace
}  // namespace fernwake::foundation

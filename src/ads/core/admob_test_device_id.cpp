/*
 * Turns a device id into the 32-character upper-case hex text of its MD5 digest and keeps one such
 * text in the preferences. An id from the native bindings goes through DigestOf, which hashes it,
 * formats the bytes and applies the casing. Only the default, made from the device UUID, is stored
 * by this code itself; the other two digests are just returned, and a caller has to pass one to
 * the setter to keep it.
 */
#include "ads/core/admob_test_device_id.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/native/native_bindings.h"
#include "persistence/prefs/player_project_prefs.h"

namespace fernwake::ads::cheater {
namespace {

// MD5 (RFC 1321) over a whole message; only this tool needs it.
std::array<uint8_t, 16> Md5(std::string_view input) {
  static constexpr std::array<uint32_t, 64> K = {
      0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
      0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
      0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
      0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
      0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
      0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
      0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
      0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
  // Every count lies between 4 and 23, so `32 - R[i]` stays between 9 and 28 and neither shift of
  // the rotation reaches the undefined width of 32.
  static constexpr std::array<int, 64> R = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
  std::vector<uint8_t> message(input.begin(), input.end());
  const uint64_t bits = static_cast<uint64_t>(input.size()) * 8;
  // Padding always adds the 0x80 byte, then zeros up to 56 modulo 64, then the bit length in 8
  // bytes, low byte first. 36 input bytes become 37, then 56, then 64: one block. 56 input bytes
  // become 57, then 120, then 128: two blocks.
  message.push_back(0x80);
  while (message.size() % 64 != 56) message.push_back(0);
  for (int i = 0; i < 8; ++i) message.push_back(static_cast<uint8_t>(bits >> (8 * i)));

  uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  for (size_t block = 0; block < message.size(); block += 64) {
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
      const uint8_t* p = &message[block + 4 * i];
      // Words are read low byte first on any platform: 61 62 63 80 gives 0x80636261. Widening to
      // uint32_t first keeps a high top byte from being shifted into an int's sign bit.
      m[i] = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    for (int i = 0; i < 64; ++i) {
      uint32_t f;
      int g;
      // Each group of 16 steps mixes with its own function and visits all 16 words once, in a
      // different order: steps 16, 17 and 18 take words 1, 6 and 11.
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      // Taken before the variables rotate, as it needs the old `a`. The unsigned sum wraps modulo
      // 2^32, which the algorithm relies on.
      const uint32_t sum = a + f + K[i] + m[g];
      a = d;
      d = c;
      c = b;
      b = b + ((sum << R[i]) | (sum >> (32 - R[i])));
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
  }
  std::array<uint8_t, 16> digest{};
  // Low byte first again: digest byte 5 is bits 8 to 15 of h[1].
  for (int i = 0; i < 16; ++i) digest[i] = static_cast<uint8_t>(h[i / 4] >> (8 * (i % 4)));
  return digest;
}

// The id is hashed exactly as given, so a different letter case in the id gives a different
// digest; the casing step touches only the hex text.
std::string DigestOf(const std::string& id) {
  return AdMobTestDeviceId::CheaterApplyDefaultTestDeviceIdCasing(AdMobTestDeviceId::CheaterCreateMD5(id));
}

}  // namespace

std::string AdMobTestDeviceId::CheaterTestDeviceId() {
  // The key's presence decides, not its content, so an id set by hand is never replaced here.
  if (!persistence::PlayerProjectPrefs::HasKey(PrefsKey)) CheaterSetDefaultTestDeviceId();
  return persistence::PlayerProjectPrefs::GetString(PrefsKey, "");
}

void AdMobTestDeviceId::SetCheaterTestDeviceId(const std::string& id) {
  persistence::PlayerProjectPrefs::SetString(PrefsKey, id);
}

// Overwrites whatever is stored, without asking.
void AdMobTestDeviceId::CheaterSetDefaultTestDeviceId() { SetCheaterTestDeviceId(CheaterGetTestDeviceIdDeviceUUID()); }

std::string AdMobTestDeviceId::CheaterGetTestDeviceIdDeviceUUID() { return DigestOf(app::NativeBindings::DeviceUUID()); }
std::string AdMobTestDeviceId::CheaterGetTestDeviceIdAdvertisingId() {
  return DigestOf(app::NativeBindings::AdvertisingID());
}
std::string AdMobTestDeviceId::CheaterGetTestDeviceIdVendorId() { return DigestOf(app::NativeBindings::VendorID()); }

std::string AdMobTestDeviceId::CheaterApplyDefaultTestDeviceIdCasing(std::string text) {
  for (char& c : text) {
    // A plain range test, so the locale has no influence and digits or non-ASCII bytes pass
    // unchanged.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string AdMobTestDeviceId::CheaterCreateMD5(std::string_view input) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(32);
  for (uint8_t byte : Md5(input)) {
    // High half first: 0x9f becomes "9F".
    text.push_back(Hex[byte >> 4]);
    text.push_back(Hex[byte & 0x0f]);
  }
  return text;
}

}  // namespace fernwake::ads::cheater

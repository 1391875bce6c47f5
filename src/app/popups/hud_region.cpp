#include "app/popups/hud_region.h"

#include <array>
#include <random>

namespace fernwake::app {

namespace {

// A random version-4 GUID in its 36-character lowercase hyphenated form.
std::string NewGuid() {
  static thread_local std::mt19937_64 engine{std::random_device{}()};
  std::array<unsigned char, 16> bytes{};
  for (auto& b : bytes) b = static_cast<unsigned char>(engine() & 0xFF);
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += hex[bytes[i] >> 4];
    out += hex[bytes[i] & 0x0F];
  }
  return out;
}

}  // namespace

HUDRegionHideRequest::HUDRegionHideRequest(HUDRegionHideRequestSource source, HUDRegionFlags flags)
    : _source(source), _flags(flags.Flags()), _uid(NewGuid()) {
  size_t hash = std::hash<int32_t>()(static_cast<int32_t>(_source));
  hash = hash * 31 + std::hash<std::string>()(_uid);
  hash = hash * 31 + std::hash<uint64_t>()(_flags);
  _hashCode = hash;
}

}  // namespace fernwake::app

#pragma once
// A debug tool for testers: the id under which the ads SDK knows this device as a test device, the
// MD5 digest of one of the device's ids in upper-case hex, kept in the project preferences. Nothing
// in the game's own flow calls it, and the SDK's request configuration does not carry it.

#include <string>
#include <string_view>

namespace fernwake::ads::cheater {

class AdMobTestDeviceId {
 public:
  AdMobTestDeviceId() = delete;

  static constexpr std::string_view PrefsKey = "AdMob_TestDeviceId";

  // The stored id; stores the device UUID's digest first when none is stored yet.
  static std::string CheaterTestDeviceId();
  static void SetCheaterTestDeviceId(const std::string& id);
  static void CheaterSetDefaultTestDeviceId();

  static std::string CheaterGetTestDeviceIdDeviceUUID();
  static std::string CheaterGetTestDeviceIdAdvertisingId();
  static std::string CheaterGetTestDeviceIdVendorId();

  // Invariant upper case (ASCII letters only).
  static std::string CheaterApplyDefaultTestDeviceIdCasing(std::string text);
  // The MD5 digest of the text's bytes, two upper-case hex digits per byte: 32 characters.
  static std::string CheaterCreateMD5(std::string_view input);
};

}  // namespace fernwake::ads::cheater

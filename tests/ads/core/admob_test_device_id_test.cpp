/*
 * Checks the id that marks a device for AdMob test ads: an upper-case hex MD5 of one of the
 * device's own ids, kept in the preferences once read. The fixture puts scripted bindings and an
 * in-memory store behind the static methods, so no result depends on the real machine.
 */
#include "ads/core/admob_test_device_id.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/native/native_bindings.h"
#include "host/storage/prefs.h"

namespace fernwake::ads::cheater {
namespace {

TEST(AdMobTestDeviceIdDigest, IsTheUpperCaseHexMd5OfTheText) {
  // Known digests of the message-digest standard's test suite.
  const std::pair<std::string, std::string> cases[] = {
      {"", "D495655882F9D46F63A4F23FEACB0C09"},
      {"abc", "90DAD17FCFF9DC007EECF3757E79146E"},
      {"message digest", "F94B7AE0C0671D92327529976AD73185"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      // 62 and 80 bytes: the length no longer fits the first block.
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const auto& [input, digest] : cases) {
    EXPECT_EQ(AdMobTestDeviceId::CheaterCreateMD5(input), digest) << '"' << input << '"';
  }
}

// The ids repeat inputs of the digest table above, so the tests below can expect its digests.
struct IdDevice final : app::UnknownDeviceBindings {
  std::string DeviceUUID() override { return "abc"; }
  std::string AdvertisingID() override { return "message digest"; }
  std::string VendorID() override { return ""; }
};

class AdMobTestDeviceIdTest : public ::testing::Test {
 protected:
  AdMobTestDeviceIdTest() { app::NativeBindings::Install(&device); }
  // The bindings were given a pointer to a member of this fixture, so they are detached here,
  // before the members are destroyed.
  ~AdMobTestDeviceIdTest() override { app::NativeBindings::Install(nullptr); }
  IdDevice device;
  host::MemoryPrefStore store;
  // Declared after the store it refers to, and so destroyed before it.
  host::ScopedEnginePrefs scope{store};
};

TEST_F(AdMobTestDeviceIdTest, EachKindOfDeviceIdGivesItsDigest) {
  EXPECT_EQ(AdMobTestDeviceId::CheaterGetTestDeviceIdDeviceUUID(), "90DAD17FCFF9DC007EECF3757E79146E");
  EXPECT_EQ(AdMobTestDeviceId::CheaterGetTestDeviceIdAdvertisingId(), "F94B7AE0C0671D92327529976AD73185");
  EXPECT_EQ(AdMobTestDeviceId::CheaterGetTestDeviceIdVendorId(), "D495655882F9D46F63A4F23FEACB0C09");
}

TEST_F(AdMobTestDeviceIdTest, TheFirstReadingStoresTheDeviceUuidsDigestAndAStoredIdIsKept) {
  // No key yet: the digest read next is computed by that very reading, which also has to write it.
  EXPECT_FALSE(store.HasKey("AdMob_TestDeviceId"));
  EXPECT_EQ(AdMobTestDeviceId::CheaterTestDeviceId(), "90DAD17FCFF9DC007EECF3757E79146E");
  EXPECT_EQ(store.GetString("AdMob_TestDeviceId"), "90DAD17FCFF9DC007EECF3757E79146E");

  AdMobTestDeviceId::SetCheaterTestDeviceId("TESTER-PHONE");
  EXPECT_EQ(AdMobTestDeviceId::CheaterTestDeviceId(), "TESTER-PHONE");
  // An id cleared on purpose stays cleared.
  AdMobTestDeviceId::SetCheaterTestDeviceId("");
  EXPECT_EQ(AdMobTestDeviceId::CheaterTestDeviceId(), "");
  // Going back to the default overwrites whatever is stored, even a cleared id.
  AdMobTestDeviceId::CheaterSetDefaultTestDeviceId();
  EXPECT_EQ(AdMobTestDeviceId::CheaterTestDeviceId(), "90DAD17FCFF9DC007EECF3757E79146E");
}

}  // namespace
}  // namespace fernwake::ads::cheater

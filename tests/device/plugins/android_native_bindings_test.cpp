/*
 * Checks the Android device bindings against a scripted platform: what they answer, what they log
 * when a Java call throws, what they keep, and which addresses they open. Tests set values in the
 * static DevicePlugins script, call the bindings and compare answers, log and stored preferences.
 * The preferences belong to the fixture, so building a second bindings object on them plays the
 * part of an app restart.
 */
#include "device/plugins/android_native_bindings.h"

#include <gtest/gtest.h>

#include <regex>

#include "host/core/log.h"
#include "host/loop/app.h"
#include "host/native/device_plugins.h"
#include "host/native/java.h"
#include "host/storage/prefs.h"

namespace fernwake::device {
namespace {

class AndroidNativeBindingsTest : public ::testing::Test {
 protected:
  AndroidNativeBindingsTest() { host::java::FakeRegistry::ResetForTesting(); }
  ~AndroidNativeBindingsTest() override {
    // Checked before the reset, which would otherwise hide a leak. The bindings are locals of the
    // test body and are already destroyed here, so a handle they still held would count as well.
    EXPECT_EQ(host::java::FakeRegistry::OpenHandles(), 0);
    host::java::FakeRegistry::ResetForTesting();
  }
  host::MemoryPrefStore prefs;
  host::LogCapture logs;
};

TEST_F(AndroidNativeBindingsTest, AThrowingCountryReadAnswersEmptyAndTheNextReadRetries) {
  AndroidNativeBindings bindings(prefs);
  // The empty answer of a failed read must not be kept, or the country would stay unknown for the
  // object's lifetime.
  host::DevicePlugins::Script().countryThrows = true;
  EXPECT_EQ(bindings.CountryCode(), "");
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "[VRN] Got Exception java.lang.RuntimeException"));
  host::DevicePlugins::Script().countryThrows = false;
  host::DevicePlugins::Script().country = "NZ";
  EXPECT_EQ(bindings.CountryCode(), "NZ");
  const int reads = host::DevicePlugins::CountryReads();
  EXPECT_EQ(bindings.CountryCode(), "NZ");
  EXPECT_EQ(host::DevicePlugins::CountryReads(), reads);  // kept once non-empty
}

TEST_F(AndroidNativeBindingsTest, DeviceFactsAndTheirFailures) {
  AndroidNativeBindings bindings(prefs);
  EXPECT_EQ(bindings.DeviceUUID(), host::DevicePlugins::Script().androidId);
  EXPECT_EQ(bindings.DeviceOSVersion(), "14");
  EXPECT_EQ(bindings.VendorID(), "");
  EXPECT_EQ(bindings.JsonReferrer(), "");

  // A second object is needed because the first has already answered the id and could repeat it
  // without asking the platform.
  AndroidNativeBindings fresh(prefs);
  host::DevicePlugins::Script().androidIdThrows = true;
  EXPECT_EQ(fresh.DeviceUUID(), "");
  host::DevicePlugins::Script().spinnerThrows = true;
  fresh.ShowSpinner();  // logged, not thrown
  // One error comes from the id read and one from the spinner; the successful calls before them
  // log none.
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 2u);
  host::DevicePlugins::Script().androidIdThrows = false;
  EXPECT_EQ(fresh.DeviceUUID(), host::DevicePlugins::Script().androidId);

  // The first object answered 14 above and now answers empty, so the OS version is read from the
  // platform on each call, not remembered.
  host::java::FakeRegistry::Unregister(host::DevicePlugins::BuildVersionClass);
  EXPECT_EQ(bindings.DeviceOSVersion(), "");
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "[VRN] Got Exception java.lang.ClassNotFoundException"));
}

TEST_F(AndroidNativeBindingsTest, WithoutAnAdvertisingClientOneRandomIdStaysAcrossRestarts) {
  std::string id;
  {
    AndroidNativeBindings bindings(prefs);
    id = bindings.AdvertisingID();
    // Lower-case hex in groups of 8, 4, 4, 4 and 12, the usual text form of a UUID.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"))) << id;
    EXPECT_EQ(bindings.UniqueID(), id);
  }
  // The platform's id appearing later does not change the stored one.
  host::DevicePlugins::Script().hasAdvertisingClient = true;
  host::DevicePlugins::Script().advertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";
  host::DevicePlugins::Register();
  // Shares the preferences with the object destroyed above, so the id can only have come from
  // storage.
  AndroidNativeBindings restarted(prefs);
  EXPECT_EQ(restarted.AdvertisingID(), id);
}

TEST_F(AndroidNativeBindingsTest, AStoredIdOfAnotherKindOrEmptyReadsAsNone) {
  host::DevicePlugins::Script().hasAdvertisingClient = true;
  host::DevicePlugins::Script().advertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";
  host::DevicePlugins::Register();
  // First a number under the key, then an empty string. The first pass leaves a valid id behind,
  // which the second overwrites before building its bindings.
  for (bool asNumber : {true, false}) {
    if (asNumber)
      prefs.SetInt(AndroidNativeBindings::UniqueIdKey, 7);
    else
      prefs.SetString(AndroidNativeBindings::UniqueIdKey, "");
    // Otherwise the warning of the first pass would satisfy the check in the second.
    logs.Clear();
    AndroidNativeBindings bindings(prefs);
    EXPECT_EQ(bindings.AdvertisingID(), "38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "nativebindings_uniqueID"));
    // The unusable value has been replaced, so the next start finds a proper id.
    EXPECT_EQ(prefs.GetString(AndroidNativeBindings::UniqueIdKey), "38400000-8cf0-11bd-b23e-10b96e40000d");
  }
}

TEST_F(AndroidNativeBindingsTest, StorePagesOpenTheirAddresses) {
  AndroidNativeBindings bindings(prefs, "https://store.example/store/account/subscriptions");
  // The fixture does not reset the list of opened addresses, so positions are counted from its
  // present length.
  const size_t before = host::Application::OpenedUrls().size();
  bindings.RateThisApp("net.brevanta.park");
  bindings.OpenSubscriptions();
  bindings.OpenSubscription("net.brevanta.park", "vip month");
  const auto& urls = host::Application::OpenedUrls();
  // Stops the test before the indexing below could run past the end.
  ASSERT_EQ(urls.size(), before + 3);
  EXPECT_EQ(urls[before], "market://details?id=net.brevanta.park");
  EXPECT_EQ(urls[before + 1], "https://store.example/store/account/subscriptions");
  // The product name is percent-encoded, its space becoming %20, while the package name needs no
  // change.
  EXPECT_EQ(urls[before + 2], "https://store.example/store/account/subscriptions?sku=vip%20month&package=net.brevanta.park");
}

}  // namespace
}  // namespace fernwake::device

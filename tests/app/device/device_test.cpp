/*
 * Tests the record kept per installation: its first version, its low-memory count, and the child
 * records that are saved along with it. A Device reads the root node when built, listens to the
 * host's low-memory event while alive, and writes everything back to the same root on Serialize.
 * The event belongs to the whole process, so a Device has to let go of it through Release or its
 * destructor.
 */
#include "app/device/device.h"

#include <gtest/gtest.h>

#include "app/device/device_fixture.h"

namespace fernwake::app {
namespace {

using persistence::StorageDictionary;

class DeviceTest : public testing::DeviceRecordTest {
 protected:
  // Queues three zero draws before the test body runs, because the User inside a Device draws a
  // currency threshold when the save holds none.
  DeviceTest() { random.Ints({0, 0, 0}); }
};

TEST_F(DeviceTest, ANewInstallRecordsTheCurrentVersionAndItsChildren) {
  StorageDictionary root;
  Device device(root);
  EXPECT_EQ(device.FirstInstallVersion(), VRNGameVersion(1, 8, 6));
  EXPECT_EQ(device.NumberOfLowMemoryWarnings(), 0);
  device.Serialize();
  for (const char* child : {"Device", "Settings", "LocalAbTestManager", "DeviceIds", "FirstInstallVersion"}) {
    std::optional<StorageDictionary> node;
    EXPECT_TRUE(root.TryGetStorageDict(child, node)) << child;
  }
  EXPECT_EQ(VRNGameVersion(root.GetStorageDict("FirstInstallVersion")), VRNGameVersion(1, 8, 6));
  // The user's record is the child named "Device", so the install id is looked up there and not
  // directly under the root.
  EXPECT_EQ(root.GetStorageDict("Device").Get<std::string>("InstallId", ""), device.User().InstallId());
  EXPECT_EQ(root.Get<int32_t>("NumberOfLowMemoryWarnings", -1), 0);
  device.Release();
}

TEST_F(DeviceTest, AStoredFirstVersionIsKept) {
  StorageDictionary root;
  root.Set("FirstInstallVersion", VRNGameVersion(1, 7, 2).Serialize());
  Device device(root);
  EXPECT_EQ(device.FirstInstallVersion(), VRNGameVersion(1, 7, 2));
  device.Release();
}

TEST_F(DeviceTest, LowMemoryWarningsAreCountedUntilRelease) {
  StorageDictionary root;
  root.Set("NumberOfLowMemoryWarnings", 2);
  Device device(root);
  host::Application::RaiseLowMemory();
  host::Application::RaiseLowMemory();
  // The count continues from the save: 2 stored plus 2 raised makes 4. Release ends the counting
  // but not the object, which can still be read and serialized below.
  EXPECT_EQ(device.NumberOfLowMemoryWarnings(), 4);
  device.Release();
  host::Application::RaiseLowMemory();
  EXPECT_EQ(device.NumberOfLowMemoryWarnings(), 4);
  device.Serialize();
  EXPECT_EQ(root.Get<int32_t>("NumberOfLowMemoryWarnings", 0), 4);
}

TEST_F(DeviceTest, ADeviceThatGoesAwayStopsListening) {
  StorageDictionary root;
  auto device = std::make_unique<Device>(root);
  // No Release comes first: the destructor alone has to remove the listener.
  device.reset();
  host::Application::RaiseLowMemory();  // would touch a freed record otherwise
  EXPECT_TRUE(host::Application::LowMemoryEvent().Empty());
}

TEST_F(DeviceTest, PauseGoesToTheUser) {
  StorageDictionary root;
  Device device(root);
  clock.Advance(30);
  device.ApplicationPaused(true);
  clock.Advance(500);
  device.ApplicationPaused(false);
  // The 30 s before the pause count and the 500 s in the background do not.
  EXPECT_DOUBLE_EQ(device.User().GetTotalSecondsPlayed(), 30.0);
  EXPECT_FALSE(device.User().IsFirstAppOpen());
  device.Release();
}

// A save whose device root holds values of the wrong kind still starts, and the next save writes
// the record whole again.
TEST_F(DeviceTest, ADamagedDeviceRootReadsDefaultsAndIsWrittenBackWhole) {
  StorageDictionary root;
  root.Set("Device", 5);
  root.Set("Settings", "loud");
  root.Set("NumberOfLowMemoryWarnings", "many");
  root.Set("FirstInstallVersion", 186);
  Device device(root);
  EXPECT_EQ(device.NumberOfLowMemoryWarnings(), 0);
  EXPECT_EQ(device.FirstInstallVersion(), VRNGameVersion(1, 8, 6));
  // One error for each of the four damaged values; a plain number such as 186 is no version, which
  // is stored as a dictionary.
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 4u);

  device.Serialize();
  EXPECT_FALSE(root.GetStorageDict("Device").Get<std::string>("InstallId", "").empty());
  EXPECT_TRUE(root.GetStorageDict("Settings").Get<bool>("MusicEnabled", false));
  EXPECT_EQ(root.Get<int32_t>("NumberOfLowMemoryWarnings", -1), 0);
  EXPECT_EQ(VRNGameVersion(root.GetStorageDict("FirstInstallVersion")), VRNGameVersion(1, 8, 6));
  device.Release();
}

}  // namespace
}  // namespace fernwake::app

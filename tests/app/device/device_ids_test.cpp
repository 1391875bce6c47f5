/*
 * Checks that device identifiers and the device record go to telemetry when they differ from what
 * the save says was last sent. Building a DeviceIds compares the values in bindings with the
 * stored node and sends at once; Serialize then writes back what the next DeviceIds will compare
 * against. The install referrer is the exception: it goes out through its own call and is guarded
 * by a flag in the node. Tests read the recorder through Sent() and clear it where earlier sends
 * would blur the result.
 */
#include "app/device/device_ids.h"

#include <gtest/gtest.h>

#include "app/device/device_fixture.h"

namespace fernwake::app {
namespace {

using persistence::StorageDictionary;

class DeviceIdsTest : public testing::DeviceRecordTest {};

TEST_F(DeviceIdsTest, EachIdIsSentInOrderOnlyWhenKnownAndChanged) {
  bindings.deviceUUID = "uuid-2";
  bindings.uniqueID = "";         // unknown: not sent
  bindings.advertisingID = "ad-1";
  bindings.vendorID = "vendor-1";  // unchanged: not sent
  StorageDictionary node;
  node.Set("LastSentDeviceUUID", "uuid-1");
  node.Set("LastSentUUID", "unique-1");
  node.Set("LastSentVendorID", "vendor-1");

  DeviceIds ids(node);
  const std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], "Analytics.DeviceUUID(uuid-2)");
  EXPECT_EQ(sent[1], "UserProperties.SetAdvertisersID(ad-1)");
  // The search is anchored at position 0, so this is a prefix check; the next test pins the device
  // facts themselves.
  EXPECT_EQ(sent[2].rfind("Analytics.DeviceInfo(", 0), 0u) << sent[2];

  const StorageDictionary saved = ids.Serialize();
  EXPECT_EQ(saved.Get<std::string>("LastSentDeviceUUID", ""), "uuid-2");
  EXPECT_EQ(saved.Get<std::string>("LastSentUUID", ""), "unique-1");  // an unknown id keeps the last one sent
  EXPECT_EQ(saved.Get<std::string>("LastSentAdvertisersID", ""), "ad-1");
  EXPECT_TRUE(saved.Contains("LastSentDeviceInfo"));

  // The next start on the same device sends nothing.
  TelemetryRecorder::Default().Clear();
  DeviceIds again(saved);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(DeviceIdsTest, OnlyAChangedDeviceFactSendsTheDeviceRecordAgain) {
  StorageDictionary node;
  // The constructor sends and Serialize writes into the node passed in, so the node can be read
  // afterwards without keeping the object or its return value.
  DeviceIds(node).Serialize();
  const DeviceInfo sent = DeviceInfo::FromStorage(node.GetStorageDict("LastSentDeviceInfo"));
  EXPECT_EQ(sent.DeviceModel, "Pixel Test");
  EXPECT_EQ(sent.DeviceType, host::DeviceType::Handheld);
  EXPECT_EQ(sent.GraphicsDeviceID, 4);
  EXPECT_EQ(sent.SystemMemorySize, 6144);
  EXPECT_EQ(sent.ScreenWidth, 1080);
  EXPECT_EQ(sent.ScreenHeight, 1920);
  EXPECT_TRUE(sent.Equals(DeviceInfo::Current()));
  EXPECT_FALSE(sent.Equals(std::nullopt));

  TelemetryRecorder::Default().Clear();
  DeviceIds(node).Serialize();
  EXPECT_TRUE(Sent().empty());

  host::Screen::Facts().width = 1440;
  DeviceIds(node).Serialize();
  // Width alone went from 1080 to 1440, yet the whole record goes out again. The last two values
  // are the height, 1920, and then the width, 1440.
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        "Analytics.DeviceInfo(Pixel Test, Test phone, 1, 4, Test GPU, 2048, ARM64, 6144, 1920, 1440)"}));
  EXPECT_EQ(node.GetStorageDict("LastSentDeviceInfo").Get<int32_t>("ScreenWidth", 0), 1440);
}

TEST_F(DeviceIdsTest, AStoredDeviceRecordReadsMissingFactsAsTheirDefaults) {
  StorageDictionary stored;
  stored.Set("DeviceModel", "Old");
  stored.Set("ScreenWidth", 720);
  const DeviceInfo info = DeviceInfo::FromStorage(stored);
  EXPECT_EQ(info.DeviceModel, "Old");
  EXPECT_EQ(info.DeviceName, "");
  EXPECT_EQ(info.DeviceType, host::DeviceType::Unknown);
  // A missing number reads as -1, which keeps an unknown fact apart from a stored zero.
  for (int32_t fact : {info.GraphicsDeviceID, info.GraphicsMemorySize, info.SystemMemorySize, info.ScreenHeight}) {
    EXPECT_EQ(fact, -1);
  }
  EXPECT_EQ(info.ScreenWidth, 720);
  EXPECT_EQ(DeviceInfo::FromStorage(info.Serialize()), info);
}

TEST_F(DeviceIdsTest, TheReferrerIsSentOncePerInstallWithTheFlagReadWhenItIsDue) {
  bindings.referrer = "utm_source=shop";
  StorageDictionary node;
  DeviceIds ids(node);
  TelemetryRecorder::Default().Clear();

  // Another writer set the flag after the ids were read: it is honoured, since it is read now.
  node.Set("SentAndroidInstallReferrer", true);
  ids.TrySendAndroidInstallReferrer();
  EXPECT_TRUE(Sent().empty());

  StorageDictionary fresh;
  DeviceIds newInstall(fresh);
  // The key stays absent from the save until the referrer has really been sent; the second call
  // below then finds the flag and adds nothing.
  EXPECT_FALSE(newInstall.Serialize().Contains("SentAndroidInstallReferrer"));
  TelemetryRecorder::Default().Clear();
  newInstall.TrySendAndroidInstallReferrer();
  newInstall.TrySendAndroidInstallReferrer();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Analytics.SendAndroidInstallReferrerEvent(utm_source=shop)"}));
  EXPECT_TRUE(newInstall.Serialize().Get<bool>("SentAndroidInstallReferrer", false));
}

TEST_F(DeviceIdsTest, ADamagedLastDeviceRecordCountsAsNoneSent) {
  StorageDictionary node;
  node.Set("LastSentDeviceInfo", 7);
  node.Set("LastSentDeviceUUID", 3);
  bindings.deviceUUID = "u";
  DeviceIds ids(node);
  // Both stored values have the wrong kind, so each logs one error and reads as nothing sent: the
  // UUID and the device record both go out.
  EXPECT_EQ(Sent("Analytics").size(), 2u);
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 2u);
  const StorageDictionary saved = ids.Serialize();
  EXPECT_EQ(saved.Get<std::string>("LastSentDeviceUUID", ""), "u");
  std::optional<StorageDictionary> info;
  EXPECT_TRUE(saved.TryGetStorageDict("LastSentDeviceInfo", info));
}

}  // namespace
}  // namespace fernwake::app
